/*
 * Builds the whole text of a .X model in memory by walking a Document from its root frame down,
 * then hands the string to an atomic file write. Each frame writes its matrix, its meshes and then
 * its child frames one indent deeper; the animation sets follow the frame tree and refer to frames
 * by name. Frame names and animation targets go through the same identifier cleaning, which keeps
 * those references matching. The separators are part of the format, so the entry writers and
 * writeList have to agree on who writes which ";".
 */
#include "3d/xfile/xfile_writer.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "zv/files.h"

namespace zv::xfile {

namespace {

std::string number(float v) {
    // Room for the longest finite float: a sign, 39 digits, the point, 6 decimals and the closing
    // null make 48.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(v));
    return buffer;
}

// Names become identifiers: letters, digits and "_" only.
std::string identifier(const std::string& name, const std::string& fallback) {
    std::string out;
    // The cast matters: isalnum is undefined for the negative values a plain char can have. "left
    // arm.1" becomes "left_arm_1".
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    if (out.empty()) out = fallback;
    // An identifier can't start with a digit, so "2nd" becomes "_2nd". front() needs a character
    // here, hence a fallback must not be empty.
    if (std::isdigit(static_cast<unsigned char>(out.front()))) out = "_" + out;
    return out;
}

// Quotes and line ends are dropped, not escaped, since a quote inside would end the string early;
// backslashes pass unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        if (c != '"' && c != '\r' && c != '\n') out += c;
    return out + "\"";
}

void writeMatrix(std::ostream& out, const Matrix& m) {
    // Of the two closing semicolons one ends the array of sixteen numbers and the other the matrix
    // member that holds it.
    for (int i = 0; i < 16; ++i) out << number(m[i]) << (i == 15 ? ";;" : ",");
}

// A list of n entries, each written by `entry`, separated by "," and closed by ";".
template <typename F>
void writeList(std::ostream& out, size_t n, const std::string& indent, F entry) {
    // An entry that ends in its own ";" comes out as ";," between entries and ";;" after the last;
    // plain integers come out as "0," and "1;".
    for (size_t i = 0; i < n; ++i) {
        out << indent;
        entry(i);
        out << (i + 1 == n ? ";" : ",") << '\n';
    }
    // An empty list still needs its closing ";", or the reader would take the next item as part of
    // it.
    if (n == 0) out << indent << ";\n";
}

void writeVectors(std::ostream& out, const std::vector<Vec3>& v, const std::string& indent) {
    out << indent << v.size() << ";\n";
    writeList(out, v.size(), indent, [&](size_t i) { out << number(v[i].x) << ';' << number(v[i].y) << ';' << number(v[i].z) << ';'; });
}

void writeTriangles(std::ostream& out, const Mesh& mesh, const std::string& indent) {
    out << indent << mesh.triangles.size() << ";\n";
    writeList(out, mesh.triangles.size(), indent, [&](size_t i) {
        const auto& t = mesh.triangles[i];
        // The leading 3 is the corner count of the face. Triangle {0, 1, 2} as the last entry
        // reads "3;0,1,2;;" once writeList has closed it.
        out << "3;" << t[0] << ',' << t[1] << ',' << t[2] << ';';
    });
}

void writeMaterial(std::ostream& out, const Material& m, size_t index, const std::string& indent) {
    out << indent << "Material material" << index << " {\n";
    out << indent << "  " << number(m.red) << ';' << number(m.green) << ';' << number(m.blue) << ';' << number(m.alpha) << ";;\n";
    out << indent << "  " << number(m.power) << ";\n";
    out << indent << "  " << number(m.specular.x) << ';' << number(m.specular.y) << ';' << number(m.specular.z) << ";;\n";
    out << indent << "  " << number(m.emissive.x) << ';' << number(m.emissive.y) << ';' << number(m.emissive.z) << ";;\n";
    if (!m.texture.empty()) out << indent << "  TextureFilename { " << quoted(m.texture) << "; }\n";
    out << indent << "}\n";
}

void writeMesh(std::ostream& out, const Mesh& mesh, size_t index, const std::string& indent) {
    std::string in = indent + "  ";
    out << indent << "Mesh " << identifier(mesh.name, "mesh" + std::to_string(index)) << " {\n";
    writeVectors(out, mesh.positions, in);
    writeTriangles(out, mesh, in);
    if (!mesh.normals.empty()) {
        out << in << "MeshNormals {\n";
        writeVectors(out, mesh.normals, in + "  ");
        // The normals' faces repeat the mesh's own triangles: with one normal a position, the same
        // indices serve both.
        writeTriangles(out, mesh, in + "  ");
        out << in << "}\n";
    }
    if (!mesh.uvs.empty()) {
        out << in << "MeshTextureCoords {\n" << in << "  " << mesh.uvs.size() << ";\n";
        writeList(out, mesh.uvs.size(), in + "  ",
                  [&](size_t i) { out << number(mesh.uvs[i][0]) << ';' << number(mesh.uvs[i][1]) << ';'; });
        out << in << "}\n";
    }
    // A mesh without materials gets one default material, so index 0 exists for the triangle list
    // below.
    std::vector<Material> materials = mesh.materials.empty() ? std::vector<Material>{Material{}} : mesh.materials;
    out << in << "MeshMaterialList {\n" << in << "  " << materials.size() << ";\n" << in << "  " << mesh.triangles.size() << ";\n";
    writeList(out, mesh.triangles.size(), in + "  ", [&](size_t i) {
        uint32_t m = i < mesh.triangleMaterials.size() ? mesh.triangleMaterials[i] : 0;
        // An index past the materials falls back to the first: with two materials, 5 is written as
        // 0.
        out << (m < materials.size() ? m : 0);
    });
    for (size_t m = 0; m < materials.size(); ++m) writeMaterial(out, materials[m], m, in + "  ");
    out << in << "}\n";
    if (!mesh.skin.empty()) {
        // Fixed limits, not counted from the data: four weights a vertex and twelve a face (three
        // corners of four), then the number of bones.
        out << in << "XSkinMeshHeader {\n" << in << "  4;\n" << in << "  12;\n" << in << "  " << mesh.skin.size() << ";\n" << in << "}\n";
        for (const SkinWeights& s : mesh.skin) {
            out << in << "SkinWeights {\n" << in << "  " << quoted(s.bone) << ";\n" << in << "  " << s.vertices.size() << ";\n";
            writeList(out, s.vertices.size(), in + "  ", [&](size_t i) { out << s.vertices[i]; });
            // One count stands for both the vertex and the weight list, so a missing weight is
            // written as 0 to keep them equally long.
            writeList(out, s.vertices.size(), in + "  ", [&](size_t i) { out << number(i < s.weights.size() ? s.weights[i] : 0); });
            out << in << "  ";
            writeMatrix(out, s.offset);
            out << '\n' << in << "}\n";
        }
    }
    out << indent << "}\n";
}

void writeFrame(std::ostream& out, const Frame& frame, const std::string& indent) {
    out << indent << "Frame " << identifier(frame.name, "frame") << " {\n";
    out << indent << "  FrameTransformMatrix {\n" << indent << "    ";
    writeMatrix(out, frame.transform);
    out << '\n' << indent << "  }\n";
    for (size_t i = 0; i < frame.meshes.size(); ++i) writeMesh(out, frame.meshes[i], i, indent + "  ");
    for (const Frame& child : frame.children) writeFrame(out, child, indent + "  ");
    out << indent << "}\n";
}

// Each key is its time, the number of values, the values and ";;", to which writeList adds its
// separator. A first rotation key at time 0 reads "0;4;1.000000,0.000000,0.000000,0.000000;;,".
// The count in `values` must match what `write` puts out.
template <typename F>
void writeKeys(std::ostream& out, int type, const std::vector<Key>& keys, int values, F write) {
    out << "    AnimationKey {\n      " << type << ";\n      " << keys.size() << ";\n";
    writeList(out, keys.size(), "      ", [&](size_t i) {
        out << keys[i].time << ';' << values << ';';
        write(keys[i]);
        out << ";;";
    });
    out << "    }\n";
}

void writeAnimations(std::ostream& out, const Document& document) {
    for (size_t a = 0; a < document.animations.size(); ++a) {
        const AnimationSet& set = document.animations[a];
        out << "AnimationSet " << identifier(set.name, "animation" + std::to_string(a)) << " {\n";
        for (const FrameAnimation& f : set.frames) {
            if (f.keys.empty()) continue;
            out << "  Animation {\n    { " << identifier(f.frame, "frame") << " }\n";
            // Key types are 0 for rotation, 1 for scale and 2 for position. All three blocks come
            // from the same keys, so they share their times and lengths.
            writeKeys(out, 0, f.keys, 4, [&](const Key& k) {
                out << number(k.rotation[0]) << ',' << number(k.rotation[1]) << ',' << number(k.rotation[2]) << ','
                    << number(k.rotation[3]);
            });
            writeKeys(out, 1, f.keys, 3,
                      [&](const Key& k) { out << number(k.scale.x) << ',' << number(k.scale.y) << ',' << number(k.scale.z); });
            writeKeys(out, 2, f.keys, 3, [&](const Key& k) {
                out << number(k.position.x) << ',' << number(k.position.y) << ',' << number(k.position.z);
            });
            out << "  }\n";
        }
        out << "}\n";
    }
}

}  // namespace

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

std::string writeXFile(const Document& document) {
    std::ostringstream out;
    // The format's signature (version 3.3, text, 32-bit floats) has to be the very first
    // characters, as readers recognise the file by it.
    out << "xof 0303txt 0032\n";
    // The unit of the key times: at 4800 ticks a second, a key at 2400 lies half a second in.
    out << "AnimTicksPerSecond {\n  " << document.ticksPerSecond << ";\n}\n";
    writeFrame(out, document.root, "");
    writeAnimations(out, document);
    return out.str();
}

bool saveXFile(const std::string& path, const Document& document) { return writeFileAtomic(path, writeXFile(document)); }

}  // namespace zv::xfile
