// The rules a storyboard picture keeps against its caption and its people:
// props at the figures' scale, no drawing out of the period's look, and a
// backdrop of the kind of place the caption names.
#include "storyboard.h"

#include "room.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The real size of each prop the movies show (the larger of its height and
// width, in centimetres, a little generous for the smallest so that they
// read), and whether it rests on a side table (or, outdoors, a chest)
// rather than on the ground.
const struct {
    const char* name;
    double cm;
    bool onTable;
} PROPS[] = {
    {"africandrum", 60, false}, {"apothecaryjar", 30, true}, {"apple", 9, true},      {"artbrush", 25, true},
    {"blackball", 7, true},      {"bluebook", 25, true},  {"bookstack", 30, true},
    {"bottle", 30, true},       {"bouquet", 40, true},       {"brasspadlock", 9, true}, {"broom", 110, false},
    {"bust", 55, true},         {"candle", 20, true},        {"candlestick", 35, true}, {"carriageclock", 20, true},
    {"chain", 40, true},        {"chessqueen", 10, true},    {"churchcandle", 55, true}, {"cigarbox", 25, true},
    {"cog", 14, true},          {"coins", 10, true},         {"corkscrew", 12, true},   {"cottageloaf", 25, true},
    {"crate", 60, false},       {"crown", 20, true},         {"decanter", 30, true},    {"deedbox", 35, true},
    {"demijohn", 50, false},    {"dice", 6, true},           {"earring", 7, true},      {"envelope", 22, true},
    {"explorerhat", 35, true},  {"eyemask", 18, true},       {"feather", 30, true},     {"fish", 40, true},
    {"gamecounters", 25, true}, {"gearwheel", 30, true},   {"gingerjar", 35, true},    {"glassfloat", 30, true},
    {"greasepaint", 12, true},  {"hammer", 30, true},        {"handbell", 22, false},   {"hurricanelamp", 35, false},
    {"inkpot", 9, true},        {"keyring", 20, true},       {"ledger", 35, true},      {"lens", 15, true},
    {"letter", 25, true},       {"magnifier", 25, true},     {"magnolia", 40, true},    {"mantelclock", 30, true},
    {"metronome", 22, true},    {"moneybag", 30, true},      {"mortar", 15, true},      {"musicscore", 32, true},
    {"notebook", 20, true},     {"openbook", 30, true},      {"openlock", 10, true},    {"owl", 40, true},
    {"palette", 35, true},      {"pear", 10, true},          {"piano", 150, false},     {"pickaxe", 90, false},
    {"pincers", 20, true},      {"pledgebundle", 20, true},  {"pocketwatch", 7, true},  {"poisonbottle", 15, true},
    {"porcelainvase", 45, true}, {"prayerbook", 18, true},   {"redball", 7, true},      {"ridingboot", 50, false},
    {"rings", 7, true},         {"ropebasket", 50, false},   {"ropecoil", 40, false},   {"rose", 35, true},
    {"sack", 60, false},        {"samplejar", 15, true},     {"scissors", 18, true},    {"screws", 7, true},
    {"scroll", 35, true},       {"shield", 50, true},        {"smallplate", 20, true},  {"stonecasket", 60, false},
    {"strongbox", 50, false},   {"suitcase", 60, false},     {"tankard", 15, true},     {"tarot_owl", 12, true},
    {"teacaddy", 25, true},     {"teachest", 60, false},     {"teacup", 9, true},       {"teapot", 20, true},
    {"telescope", 110, false},  {"threadspool", 7, true},    {"tonicbottle", 18, true}, {"tophat", 18, true},
    {"trunk", 90, false},       {"urn", 50, true},           {"violin", 60, true},      {"winebottle", 30, true},
    {"winecorks", 8, true},     {"wineglass", 18, true},
};

// The catalogue's size classes against a standing figure of 175 cm: a
// small thing is carried in one hand (no taller than a third of the
// figure), a medium one stands below the shoulder.
double classCeilingCm(const std::string& sizeClass)
{
    return sizeClass == "small" ? 60 : sizeClass == "medium" ? 140 : 400;
}

// Drawings that look out of place beside the painted people even where the
// catalogue lets the rooms use them: chrome machine parts and the cartoon
// newspaper with its printed title.
const char* const KEPT_OUT[] = {"newspaper", "gearwheel", "cog", "gearpair"};

// Words of a caption that name a place, and the kinds of backdrop that
// show it (room architectures, the outdoor views, the brick vault).
const struct {
    const char* word;
    const char* kinds;
} PLACES[] = {
    {"gallery", "gallery"},
    {"museum", "gallery,townhall"},
    {"hanging room", "gallery"},
    {"attic", "workshop"},
    {"organ", "vestry"},
    {"cathedral", "vestry,street"},
    {"vestry", "vestry"},
    {"crypt", "cellar,vestry"},
    {"cellar", "cellar"},
    {"dressing room", "theatre"},
    {"dressing-room", "theatre"},
    {"theatre", "theatre,stage"},
    {"stage", "theatre,stage"},
    {"quay", "harbour"},
    {"harbour", "harbour"},
    {"pawnshop", "shop"},
    {"apothecary", "shop,street"},
    {"ovens", "bakery"},
    {"bakery", "bakery"},
    {"tavern", "tavern"},
    {"blue anchor", "tavern"},
    {"club", "salon,street"},
    {"hotel", "salon,tavern,cellar"},
    {"salon", "salon"},
    {"study", "study"},
    {"library", "study"},
    {"archive", "study"},
    {"university", "study,street"},
    {"bank", "cellar,townhall"},
    {"vault", "cellar"},
    {"warehouse", "harbour,alley,street"},
    {"workshop", "workshop"},
    {"bench", "workshop"},
    {"market", "street,bakery"},
    {"tent", "theatre,street"},
    {"tower", "clocktower"},
};

// The scenes that are not rooms: views out of doors and the brick vault.
// Words of a caption that say someone lies (senseless, asleep, bound or
// dead): the picture then shows a person "/lying".
const char* const LYING[] = {"senseless", "sleeps like", "asleep", "unconscious", "in bed", "bound but", "dead beside"};

const char* const OUTDOORS[] = {"harbour", "alley", "street", "townhall", "stage", "clocktower", "cellar"};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The word stands alone in the text (not "stage" inside "stagehand").
bool namesWord(const std::string& text, const std::string& word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + word.size();
        const bool endOk = end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end])) ||
                           text.compare(end, 1, "s") == 0 || text.compare(end, 2, "'s") == 0;
        if (startOk && endOk)
            return true;
    }
    return false;
}

}  // namespace

bool sceneIsRoom(const std::string& scene)
{
    return std::find_if(std::begin(OUTDOORS), std::end(OUTDOORS), [&](const char* s) { return scene == s; }) ==
           std::end(OUTDOORS);
}

std::string sceneKind(const std::string& scene)
{
    for (const char* s : OUTDOORS)
        if (scene == s)
            return scene;
    try {
        return roomArchitecture(scene);
    } catch (const std::exception&) {
        throw ManifestError("storyboard scene \"" + scene +
                            "\" is neither harbour, alley, street, townhall, stage, clocktower, cellar nor a room "
                            "preset (roomart.cpp lists them)");
    }
}

std::string placeMismatch(const std::string& caption, const std::string& scene)
{
    const std::string text = lower(caption), kind = sceneKind(scene);
    std::string named, wanted;
    for (const auto& place : PLACES) {
        if (!namesWord(text, place.word))
            continue;
        const std::string kinds = std::string(",") + place.kinds + ",";
        if (kinds.find("," + kind + ",") != std::string::npos)
            return "";
        named += (named.empty() ? "\"" : ", \"") + std::string(place.word) + "\"";
        wanted += (wanted.empty() ? "" : ",") + std::string(place.kinds);
    }
    if (named.empty())
        return "";
    return "the caption names " + named + " but the scene \"" + scene + "\" is a " + kind + ", not one of " + wanted;
}

std::string poseMismatch(const std::string& caption, const std::vector<std::string>& art)
{
    const std::string text = lower(caption);
    for (const char* words : LYING) {
        if (text.find(words) == std::string::npos)
            continue;
        for (const std::string& a : art)
            if (!a.empty() && a[0] == '@' && a.size() > 6 && a.compare(a.size() - 6, 6, "/lying") == 0)
                return "";
        return std::string("the caption says someone lies (\"") + words + "\") but nobody in the picture is /lying";
    }
    return "";
}

PropSize propSize(const Catalogue& art, const std::string& name)
{
    for (const char* banned : KEPT_OUT)
        if (name == banned)
            throw ManifestError("storyboard clip art \"" + name + "\" is kept out of the cut-scenes (storyprops.cpp)");
    for (const auto& p : PROPS) {
        if (name != p.name)
            continue;
        const std::string sizeClass = art.sizeClass(name);
        if (p.cm > classCeilingCm(sizeClass))
            throw ManifestError("storyboard clip art \"" + name + "\" would stand " + std::to_string((int)p.cm) +
                                " cm tall, too big for its size class \"" + sizeClass + "\"");
        return {p.cm, p.onTable};
    }
    throw ManifestError("storyboard clip art \"" + name + "\" has no size beside the figures (storyprops.cpp)");
}
