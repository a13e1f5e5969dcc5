// The game's drawings: every species draws each part of its slot's container, every lab animal is
// assembled from pieces whose joints meet their anchors on the mom's skeleton, the marks are read as
// drawn, and librsvg rasterises a drawing at its recipe's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/svg_raster.h"
#include "app/draw/drawing_marks.h"
#include "platform/scene/content.h"

namespace hl {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = HL_CONTENT_DIR;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json ReadJson(const fs::path& p) {
    nlohmann::json out;
    std::string error;
    EXPECT_TRUE(Content::ParseText(ReadText(p), p.string(), out, error)) << error;
    return out;
}

// The eight slot animals: the container, its mom and dad (the lab screens' table), its lab animal.
struct SlotAnimal {
    const char* container;
    const char* mom;
    const char* dad;
    const char* labAnimal;
};
const SlotAnimal kAnimals[] = {
    {"CatContainer", "cat", "bee", "Cat"},           {"DogContainer", "dog", "seahorse", "Dog"},
    {"TigerContainer", "tiger", "iguana", "Tiger"},  {"FlamingoContainer", "flamingo", "dragon", "animal4"},
    {"PandaContainer", "panda", "butterfly", "animal5"}, {"HorseContainer", "horse", "shark", "animal6"},
    {"TurtleContainer", "turtle", "chicken", "turtle"}, {"FrogContainer", "frog", "kangaroo", "frog"},
};

std::vector<std::string> PartsOf(const std::string& container) {
    std::string file = container.substr(0, container.size() - std::string("Container").size());
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> parts;
    const nlohmann::json prefab = ReadJson(kContent / "prefabs/evolution" / (file + "_container.json"));
    for (const auto& child : prefab["children"])
        parts.push_back(child["name"].get<std::string>());
    return parts;
}

bool Marks(const fs::path& file, DrawingMarks& marks, std::string& error) {
    if (!fs::exists(file)) {
        error = "no file " + file.string();
        return false;
    }
    return ReadDrawingMarks(ReadText(file), marks, error);
}

TEST(Drawings, EverySpeciesDrawsEachPartOfItsContainer) {
    for (const SlotAnimal& a : kAnimals) {
        const std::vector<std::string> parts = PartsOf(a.container);
        ASSERT_FALSE(parts.empty()) << a.container;
        for (const char* species : {a.mom, a.dad})
            for (const std::string& part : parts) {
                DrawingMarks marks;
                std::string error;
                EXPECT_TRUE(Marks(kContent / "drawings" / species / (part + ".svg"), marks, error))
                    << species << " (" << a.container << "): part " << part << ": " << error;
            }
    }
}

// The position of a lab animal's object relative to the figure, summed down its path.
struct Placed {
    float x = 0, y = 0;
};

class LabAnimals : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(content_.Load(kContent, error)) << error;
        prefab_ = ReadJson(kContent / "prefabs/evolution/lab_animals.json");
    }
    const nlohmann::json* Child(const nlohmann::json& o, const std::string& name) const {
        if (!o.contains("children")) return nullptr;
        for (const auto& c : o["children"])
            if (c["name"] == name) return &c;
        return nullptr;
    }
    static Placed At(const nlohmann::json& o) {
        if (!o.contains("position")) return {};
        return {o["position"][0].get<float>(), o["position"][1].get<float>()};
    }
    // The drawing a sprite renderer of `o` shows, by its recipe, with its marks and its size in world units.
    bool PieceDrawing(const nlohmann::json& o, DrawingMarks& marks, float& worldSize, std::string& error) const {
        for (const auto& c : o["components"]) {
            if (c["type"] != "SpriteRenderer") continue;
            const std::string sprite = c["sprite"];
            const auto& recipes = content_.Sprites();
            if (!recipes.contains(sprite) || !recipes[sprite].contains("svg")) {
                error = "sprite \"" + sprite + "\" is no drawing";
                return false;
            }
            worldSize = c["size"][0].get<float>();
            return Marks(kContent / recipes[sprite]["svg"].get<std::string>(), marks, error);
        }
        error = "no sprite renderer";
        return false;
    }
    Content content_;
    nlohmann::json prefab_;
};

// Each piece's joint names an anchor of the mom's body or head, and the piece sits there: its offset
// from the body, in world units, is the anchor's offset from the body's joint at the body's scale.
TEST_F(LabAnimals, EveryHybridAssemblesWithAllAnchorsFound) {
    for (const SlotAnimal& a : kAnimals) {
        SCOPED_TRACE(a.container);
        const nlohmann::json* animal = Child(prefab_, a.labAnimal);
        ASSERT_NE(animal, nullptr) << a.labAnimal;
        const nlohmann::json* figure = animal;
        DrawingMarks body, head;
        std::string error;
        ASSERT_TRUE(Marks(kContent / "drawings" / a.mom / "Body.svg", body, error)) << error;
        ASSERT_TRUE(Marks(kContent / "drawings" / a.mom / "Head.svg", head, error)) << error;
        const nlohmann::json* bodyPiece = Child(*figure, "PieceBody");
        ASSERT_NE(bodyPiece, nullptr);
        const Placed origin = At(*bodyPiece);
        // World units per drawing unit, from the body's sprite against its view box.
        float bodySize = 0;
        DrawingMarks bodyShown;
        ASSERT_TRUE(PieceDrawing(*bodyPiece, bodyShown, bodySize, error)) << error;
        const float k = bodySize / body.viewWidth;
        // The head's anchors in the body's frame: the head's joint sits on the body's neck.
        // The body is the root: its joint is the middle every overlay joins.
        std::map<std::string, DrawingPoint> anchors = body.anchors;
        anchors["middle"] = body.joint;
        ASSERT_TRUE(body.anchors.contains("neck"));
        for (const auto& [name, p] : head.anchors)
            anchors[name] = {body.anchors["neck"].x + p.x - head.joint.x, body.anchors["neck"].y + p.y - head.joint.y};

        std::vector<std::string> parts = PartsOf(a.container);
        for (const std::string& part : parts) {
            SCOPED_TRACE(part);
            const nlohmann::json* piece = Child(*figure, part == "Head" ? "Look" : "Piece" + part);
            ASSERT_NE(piece, nullptr) << "no piece for the part";
            // A leg part stands at the shoulders and the hips; any other piece holds its pictures.
            std::vector<std::pair<const nlohmann::json*, Placed>> holders;
            if (const nlohmann::json* front = Child(*piece, "Front")) {
                const Placed p = At(*piece), f = At(*front), b = At(*Child(*piece, "Back"));
                holders.push_back({front, {p.x + f.x, p.y + f.y}});
                holders.push_back({Child(*piece, "Back"), {p.x + b.x, p.y + b.y}});
            } else {
                holders.push_back({piece, At(*piece)});
            }
            int drawn = 0;
            for (size_t h = 0; h < holders.size(); ++h) {
                const auto& [holder, at] = holders[h];
                // The piece's own picture, or the mom's and the dad's as it swaps one for the other.
                for (const char* side : {"", "Mom", "Dad"}) {
                    const nlohmann::json* shown = *side ? Child(*holder, side) : holder;
                    if (!shown || !shown->contains("components")) continue;
                    bool drawsItself = false;
                    for (const auto& c : (*shown)["components"]) drawsItself = drawsItself || c["type"] == "SpriteRenderer";
                    if (!drawsItself) continue;
                    DrawingMarks marks;
                    float size = 0;
                    ASSERT_TRUE(PieceDrawing(*shown, marks, size, error)) << side << ": " << error;
                    ++drawn;
                    // The joint is the centre of the drawing, so a piece turns and grows about it.
                    EXPECT_NEAR(marks.joint.x, marks.viewX + marks.viewWidth / 2, 0.01f) << side;
                    EXPECT_NEAR(marks.joint.y, marks.viewY + marks.viewHeight / 2, 0.01f) << side;
                    EXPECT_NEAR(size / marks.viewWidth, k, k * 0.02f) << side << ": drawn at another scale";
                    std::istringstream joins(marks.joins);
                    std::vector<std::string> names{std::istream_iterator<std::string>(joins), {}};
                    for (std::string& n : names) std::replace(n.begin(), n.end(), '-', ' ');
                    const std::string anchor = names.size() == 2 ? names[h] : names.front();
                    ASSERT_TRUE(anchors.contains(anchor)) << side << ": no anchor \"" << anchor << "\" on the " << a.mom;
                    const DrawingPoint& p = anchors[anchor];
                    EXPECT_NEAR(at.x - origin.x, (p.x - body.joint.x) * k, 0.002f) << side << " at " << anchor;
                    EXPECT_NEAR(at.y - origin.y, -(p.y - body.joint.y) * k, 0.002f) << side << " at " << anchor;
                }
            }
            EXPECT_GT(drawn, 0) << "nothing drawn for the part";
        }
    }
}

TEST(DrawingMarks, ReadsTheJointAndAnchorsAndRefusesWhatIsMissing) {
    const std::string body =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10 20 40 60" width="96" height="144">)"
        R"(<circle class="joint" id="joint" data-joins="middle" cx="30" cy="50" r="0"/>)"
        R"(<circle class="anchor" id="anchor-tail-root" cx="45.5" cy="-2" r="0"/><ellipse cx="1" cy="2" rx="3" ry="4"/></svg>)";
    DrawingMarks marks;
    std::string error;
    ASSERT_TRUE(ReadDrawingMarks(body, marks, error)) << error;
    EXPECT_EQ(marks.joins, "middle");
    EXPECT_FLOAT_EQ(marks.joint.x, 30);
    EXPECT_FLOAT_EQ(marks.viewHeight, 60);
    ASSERT_TRUE(marks.anchors.contains("tail root"));
    EXPECT_FLOAT_EQ(marks.anchors["tail root"].x, 45.5f);
    EXPECT_FLOAT_EQ(marks.anchors["tail root"].y, -2);

    const struct {
        const char* what;
        std::string svg;
        const char* error;
    } faults[] = {
        {"no svg", "<g/>", "no <svg> element"},
        {"no view box", R"(<svg width="4"><circle class="joint" data-joins="neck" cx="1" cy="1"/></svg>)", "no view box"},
        {"no joint", R"(<svg viewBox="0 0 4 4"><circle class="anchor" id="anchor-neck" cx="1" cy="1"/></svg>)", "no joint"},
        {"a joint joining nothing", R"(<svg viewBox="0 0 4 4"><circle class="joint" cx="1" cy="1"/></svg>)", "no joint"},
        {"a mark without numbers", R"(<svg viewBox="0 0 4 4"><circle class="joint" data-joins="neck" cx="x" cy="1"/></svg>)",
         "without its cx"},
        {"an anchor without a name", R"(<svg viewBox="0 0 4 4"><circle class="anchor" id="anchor-" cx="1" cy="1"/></svg>)",
         "anchor-NAME"},
    };
    for (const auto& f : faults) {
        error.clear();
        EXPECT_FALSE(ReadDrawingMarks(f.svg, marks, error)) << f.what;
        EXPECT_NE(error.find(f.error), std::string::npos) << f.what << ": " << error;
    }
}

TEST(SvgRaster, DrawsAtTheAskedSizeInStraightAlphaAndNamesAFileItCannotDraw) {
    const fs::path dir = fs::temp_directory_path() / "hybridlab-svg-raster";
    fs::create_directories(dir);
    // A half-transparent red left half on a clear right half.
    std::ofstream(dir / "half.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                       R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)";
    std::ofstream(dir / "garbage.svg") << "not a drawing";
    std::string error;
    const Picture p = RasteriseSvg(dir / "half.svg", 40, 20, error);
    ASSERT_FALSE(p.Empty()) << error;
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 20);
    // The square view box fits the height and is centred: red from x 10 to 20, clear elsewhere.
    const uint8_t* red = p.At(14, 10);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_NEAR(red[3], 128, 1);
    EXPECT_EQ(p.At(25, 10)[3], 0);
    EXPECT_EQ(p.At(5, 10)[3], 0);
    for (const char* bad : {"garbage.svg", "absent.svg"}) {
        error.clear();
        EXPECT_TRUE(RasteriseSvg(dir / bad, 16, 16, error).Empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hl
