// Makes the room avatars' default assets under <root>/Zuva4Std/3DMedia/Data (models, pictures,
// skin sets) and the default appearance file <root>/Zuva4Pro/3DMedia/Data/Character3D.dat.
// usage: zv_avatar_art <root of the generated data>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <string>

#include "bodies.h"
#include "garments.h"
#include "hair.h"
#include "motion.h"
#include "pictures.h"
#include "zv/files.h"

using namespace avatar_art;

namespace {

// Builds each avatar's body once and derives its skeleton, skinned meshes, morph targets, garments
// and hair from that one body, so that they share a rig. Pictures, skin set files and the default
// appearance are written beside them and refer to each other by plain file name. Each write ends
// in check, which notes a failure in this one flag and lets the run go on, so a single run names
// each file that failed. main makes the folders first, runs the three makers and turns the flag
// into the exit status.
bool failed = false;

// Takes the result of a write that has already been tried. The flag is only ever raised here, so a
// later success cannot hide an earlier failure.
void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", what.c_str());
        failed = true;
    }
}

void writeModel(const std::string& folder, const std::string& file, const zv::xfile::Document& doc) {
    check(zv::xfile::saveXFile(folder + "/" + file, doc), file);
}

// The picture is encoded in memory first and written whole. If the encoding fails, the && skips
// the write, and both failures are reported the same way.
void writePicture(const std::string& folder, const std::string& file, const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool encoded = picture.save(&buffer, "JPG", 92);
    check(encoded && zv::writeFileAtomic(folder + "/" + file, std::string_view(bytes.constData(), bytes.size())), file);
}

// Text files of the data folder: Windows line ends (the texts here are plain ASCII).
void writeText(const std::string& path, const std::vector<std::string>& lines, bool emptyLineAtEnd = false) {
    // Each line gets its own end, the last one too. The extra empty line is one more "\r\n", so
    // {"A"} becomes "A\r\n\r\n" with it and "A\r\n" without.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    if (emptyLineAtEnd) text += "\r\n";
    check(zv::writeFileAtomic(path, text), path);
}

// Everything written in one round of this loop takes its rig from the same body. Building a second
// body for a garment or a target would cut that tie.
void makeBodies(const std::string& data) {
    for (Avatar a : {Avatar::Girl, Avatar::Boy}) {
        Body body = makeBody(a);
        bool girl = a == Avatar::Girl;
        writeModel(data, girl ? "BeachAnims1.X" : "KestrumAnim1.X", skeletonDocument(body.rig));
        writeModel(data, girl ? "Zuva4.X" : "Kestrum1.X", skinnedDocument(body.shape, body.rig));
        for (const Target& t : bodyTargets(body)) {
            if (!girl && t.file == "Kestrum1.X") continue;  // the reference is the body's own file
            // A target without a move is the rest shape, so it is written as the plain skinned
            // body. The others are written as the body's shape with the move applied.
            writeModel(data, t.file, t.move ? targetDocument(body.shape, body.rig, t.move) : skinnedDocument(body.shape, body.rig));
        }
        if (!girl) writeModel(data, "KestrumEyes1.X", skinnedDocument(makeBoyEyes(body), body.rig));
        for (const Garment& g : girl ? girlGarments(body) : boyGarments(body)) {
            writeModel(data, g.file, skinnedDocument(g.shape, body.rig));
            // The target is made from the garment's own shape, not the body's, because a morph
            // target has to match its mesh vertex for vertex. An empty targetFile means the
            // garment has no target.
            if (!g.targetFile.empty()) writeModel(data, g.targetFile, targetDocument(g.shape, body.rig, g.target));
        }
        for (const HairStyle& h : girl ? girlHair(body) : boyHair(body)) {
            writeModel(data, h.file, skinnedDocument(h.shape, body.rig));
            // This one hair style also gets a target, moved by the same bustMove rule of the body,
            // so the hair can shift along with it. The name is compared with its exact case.
            if (h.file == "HA1.x")
                writeModel(data, "HA1BT.x", targetDocument(h.shape, body.rig, [&body](const Vertex& v) {
                               return bustMove(body, v.position);
                           }));
        }
        // Skin sets: the default one and one more, each a set file and its pictures.
        if (girl) {
            struct Set {
                const char* name;
                SkinTone tone;
                QColor iris;
            };
            // The name is the stem of the set file and of its pictures. makeAppearance writes
            // "Pellira" as the girl's default, so a new name here has to be changed there too.
            const Set sets[] = {
                {"Pellira", {QColor(250, 218, 196), QColor(245, 150, 150), QColor(226, 120, 130), QColor(120, 80, 55)}, QColor(70, 140, 120)},
                {"Mirelle", {QColor(176, 120, 88), QColor(170, 80, 70), QColor(160, 70, 80), QColor(50, 32, 25)}, QColor(120, 75, 40)},
            };
            for (const Set& s : sets) {
                std::string name = s.name;
                writePicture(data + "/Girls", name + "Face.jpg", girlFacePicture(body, s.tone, s.iris));
                writePicture(data + "/Girls", name + "Body.jpg", girlBodyPicture(s.tone));
                // The set file names its pictures without a folder, as they lie beside it:
                // Pellira.grl holds "FaceTexture=PelliraFace.jpg" and
                // "BodyTexture=PelliraBody.jpg".
                writeText(data + "/Girls/" + name + ".grl",
                          {"FaceTexture=" + name + "Face.jpg", "BodyTexture=" + name + "Body.jpg"});
            }
        } else {
            // No iris colour here, unlike the girl's sets: the boy's eyes are a model of their
            // own, and makePictures writes the iris pictures separately.
            struct Set {
                const char* name;
                SkinTone tone;
            };
            const Set sets[] = {
                {"Brusk", {QColor(238, 200, 170), QColor(225, 150, 130), QColor(210, 150, 135), QColor(90, 60, 40)}},
                {"Tarn", {QColor(140, 95, 68), QColor(140, 70, 60), QColor(120, 75, 65), QColor(35, 24, 20)}},
            };
            for (const Set& s : sets) {
                std::string name = s.name;
                writePicture(data + "/Boys", name + "Body.jpg", boyBodyPicture(body, s.tone));
                writeText(data + "/Boys/" + name + ".boy", {"BodyTexture=" + name + "Body.jpg"});
            }
        }
    }
}

void makePictures(const std::string& data) {
    // garmentPicture is given nothing but the file name, so the name alone decides what is drawn.
    for (const char* file : {"JeansA1.jpg", "JeansA1A.jpg", "JeansA2.jpg", "JeansA2A.jpg", "sprtshoe1.jpg",
                             "sweater1.jpg", "rope1.jpg", "marriagering1.jpg", "skirt1.jpg", "dress1.jpg", "jeans1.jpg",
                             "jacket1.jpg", "tshirt1.jpg", "sneaker1.jpg", "shoes1.jpg"})
        writePicture(data, file, garmentPicture(file));
    struct Colour {
        const char* name;
        QColor colour;
    };
    const Colour girlColours[] = {{"Black", QColor(48, 42, 48)},    {"Brown", QColor(125, 80, 50)},
                                  {"Blond", QColor(240, 205, 130)}, {"Red", QColor(205, 85, 50)},
                                  {"Blue", QColor(90, 140, 225)},   {"Pink", QColor(245, 150, 195)},
                                  {"Jade", QColor(70, 180, 145)}};
    for (const Colour& c : girlColours) writePicture(data, std::string("H") + c.name + ".jpg", hairColourPicture(c.colour, 3));
    // The maps are kept apart from the colours, so one colour picture can be joined with different
    // maps. Names ending in A go with the girl's hair, those ending in B with the boy's.
    writePicture(data, "H1A.jpg", hairStyleMap(0.82f, 0, 3, 21));
    writePicture(data, "H2A.jpg", hairStyleMap(0.9f, 0, 2, 22));
    writePicture(data, "H3A.jpg", hairStyleMap(0.72f, 0.12f, 4, 23));
    writePicture(data, "H1B.jpg", hairStyleMap(0.8f, 0, 3, 31));
    writePicture(data, "H2B.jpg", hairStyleMap(0.88f, 0, 2, 32));
    writePicture(data, "H3B.jpg", hairStyleMap(0.65f, 0.1f, 5, 33));
    for (int style = 1; style <= 3; ++style)
        for (const Colour& c : girlColours) {
            std::string n = c.name;
            // Only four of the seven colours are made for the boy's styles. With three styles that
            // gives twelve files, from H1BlackB.jpg to H3RedB.jpg.
            if (n != "Black" && n != "Brown" && n != "Red" && n != "Blond") continue;
            writePicture(data, "H" + std::to_string(style) + n + "B.jpg", hairColourPicture(c.colour, 1 + style));
        }
    const Colour irises[] = {{"Brown", QColor(125, 80, 45)}, {"Blue", QColor(70, 130, 200)},
                             {"Green", QColor(80, 150, 95)}, {"Grey", QColor(130, 140, 150)}};
    for (const Colour& c : irises) writePicture(data + "/Iris", std::string(c.name) + ".jpg", irisPicture(c.colour));
}

// The appearance both avatars have before the user changes it: dressed, the default skin sets.
void makeAppearance(const std::string& pro) {
    // Pellira, Brusk and Brown must stay names of files made above. The empty string in the list
    // becomes a blank line between the girl's settings and the boy's, and the final true adds
    // another at the end.
    writeText(pro + "/Character3D.dat",
              {"GirlHairType=1", "GirlHairColor=blond", "GirlBraColor=16777215", "GirlPantiesColor=16777215",
               "GirlToeColor=9868031", "GirlFingerColor=9868031", "GirlNecklaceColor=16777215",
               "GirlBeadsColor=14141695", "GirlBraAlpha=100", "GirlPantiesAlpha=100", "GirlSorvelaMorph=0",
               "GirlBigBreastsMorph=0", "GirlBigButtMorph=0", "GirlElfEarsMorph=0", "GirlTextureName=Pellira",
               "GirlJeansOn=True", "GirlSneakerOn=True", "GirlSweaterOn=True", "GirlTShirtOn=False",
               "GirlSkirtOn=False", "GirlMarriageRing1On=False", "GirlHorns1On=False", "GirlSkirtHue=0",
               "GirlSkirtAlpha=100", "", "BoyHairType=1", "BoyHairColor=blond", "BoyTextureName=Brusk",
               "BoyEyeTextureName=Brown", "BoyJeansOn=True", "BoyTShirtOn=True", "BoySneakersOn=True"},
              true);
}

}  // namespace

// Exits with 2 for a wrong call, 1 when a folder or a file could not be made, and 0 when
// everything was written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // the picture writers are plugins
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_avatar_art <root of the generated data>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string data = root + "/Zuva4Std/3DMedia/Data";
    const std::string pro = root + "/Zuva4Pro/3DMedia/Data";
    // mkpath also makes the parents and accepts a folder that is already there, so the tool can be
    // run again on the same root. The data folder itself comes into being as the parent of Girls.
    for (const std::string& folder : {data + "/Girls", data + "/Boys", data + "/Iris", pro})
        if (!QDir().mkpath(QString::fromStdString(folder))) {
            std::fprintf(stderr, "could not make %s\n", folder.c_str());
            return 1;
        }
    makeBodies(data);
    makePictures(data);
    makeAppearance(pro);
    return failed ? 1 : 0;
}
