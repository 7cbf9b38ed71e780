#include "related_words.h"

#include "core.h"
#include "zv/text.h"

namespace zv {
namespace {

RelatedWordsStore& store() {
    static RelatedWordsStore state;
    return state;
}

void resetRelatedWords() { store() = RelatedWordsStore{}; }
ZV_REGISTER_RESET(resetRelatedWords);

}  // namespace

RelatedWordsStore& relatedWords() { return store(); }

std::string collapseBlankLineRuns(std::string_view text) {
    // The search resumes at each replacement, so every longer run shrinks step by step.
    std::string collapsed = replaceAll(text, "\r\n\r\n\r\n\r\n", "\r\n\r\n");
    collapsed = replaceAll(collapsed, "\r\n\r\n\r\n", "\r\n\r\n");
    return replaceAll(collapsed, " \r\n\r\n", "\r\n\r\n");
}

void loadRelatedWords(std::string_view text) { store().text = collapseBlankLineRuns(text); }

}  // namespace zv
