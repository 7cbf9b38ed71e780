/*
 * Turns HTML into plain text by having libxml2 build a tree and walking it depth first. The walk
 * hands each piece of text to a gatherer, which holds back blanks and block breaks until a visible
 * character follows, so none trail at the end and nested blocks do not pile up empty lines. The
 * Windows-1252 entry point wraps the UTF-8 one.
 */
#include "web/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <memory>
#include <mutex>

#include "zv/cp1252.h"
#include "zv/text.h"

namespace zv::web {

namespace {

// Only the node's name is lowercased, so the listed names must be in lower case to match; a null
// name matches nothing.
bool nameIn(const xmlChar* name, std::initializer_list<std::string_view> names) {
    if (!name) return false;
    const std::string lowered = zv::lowerCase(reinterpret_cast<const char*>(name));
    for (std::string_view n : names)
        if (lowered == n) return true;
    return false;
}

bool isHidden(const xmlChar* name) {
    return nameIn(name, {"head", "script", "style", "noscript", "template", "iframe", "object", "title"});
}

bool isBlock(const xmlChar* name) {
    return nameIn(name, {"p",       "div",    "li",     "ul",     "ol",     "h1",     "h2",   "h3",  "h4",
                         "h5",      "h6",     "tr",     "table",  "section", "article", "header", "footer",
                         "blockquote", "pre", "hr",     "dd",     "dt",     "dl",     "form", "address",
                         "nav",     "aside",  "figure", "figcaption", "main", "center", "caption"});
}

// Gathers text, with at most one blank between words and CR LF at block edges.
class TextGatherer {
public:
    void text(const char* utf8) {
        for (const char* c = utf8; *c; ++c) {
            if (zv::isWhiteSpace(*c)) {
                blankPending_ = !out_.empty();
                continue;
            }
            // A break owed here swallows a blank owed at the same spot: "a " closing one paragraph
            // and " b" opening the next give a, CR LF, b.
            if (breakPending_ && !out_.empty()) {
                out_ += "\r\n";
                blankPending_ = false;
            }
            breakPending_ = false;
            if (blankPending_ && !atLineStart()) out_ += ' ';
            blankPending_ = false;
            out_ += *c;
        }
    }
    void blockEdge() { breakPending_ = true; }
    // Written at once, unlike a block edge, so two in a row leave an empty line. A pending block
    // edge goes out first, and a pending blank is dropped.
    void lineBreak() {
        if (breakPending_ && !out_.empty()) out_ += "\r\n";
        breakPending_ = false;
        blankPending_ = false;
        out_ += "\r\n";
    }
    const std::string& result() const { return out_; }

private:
    bool atLineStart() const { return out_.empty() || out_.back() == '\n'; }
    std::string out_;
    bool blankPending_ = false;
    bool breakPending_ = false;
};

// Siblings are taken by the loop and children by recursion, which keeps document order; a null
// node adds nothing.
void gather(xmlNode* node, TextGatherer& out) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) out.text(reinterpret_cast<const char*>(n->content));
            continue;
        }
        // Skipping a hidden element drops its whole subtree, since its children are never visited.
        if (n->type != XML_ELEMENT_NODE || isHidden(n->name)) continue;
        if (nameIn(n->name, {"br"})) {
            out.lineBreak();
            continue;
        }
        const bool block = isBlock(n->name);
        if (block) out.blockEdge();
        gather(n->children, out);
        if (block) out.blockEdge();
    }
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::string htmlPlainTextUtf8(std::string_view utf8) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    if (utf8.empty()) return {};
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    // Naming the encoding overrides any charset the page declares, which would be wrong for text
    // already converted to UTF-8.
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kOptions));
    if (!doc) return {};
    TextGatherer out;
    gather(xmlDocGetRootElement(doc.get()), out);
    return out.result();
}

std::string htmlPlainText(std::string_view html) {
    // Bytes already in Windows-1252; the parser gives UTF-8 back.
    return zv::utf8ToCp1252(htmlPlainTextUtf8(zv::cp1252ToUtf8(html)));
}

}  // namespace zv::web
