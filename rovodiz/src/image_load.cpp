// Images by name: the names a picture may have, the one pass over the
// resource chain that finds them, and the ".subimage" and ".spec"
// descriptions.
#include "image.h"

#include "gameapp.h"
#include "helpers.h"
#include "resourcechain.h"

#include "tvk2/error.h"
#include "tvk2/list.h"
#include "tvk2/resource.h"
#include "tvk2/str.h"
#include "tvk2/tokenfilereader.h"

const char* const PICTURE_EXTENSIONS[] = {"", ".jpg", ".png", ".tga", nullptr};
const char* const COMPANION_EXTENSIONS[] = {".jpg", ".png", nullptr};
const char* const LISTED_IMAGE_EXTENSIONS[] = {".jpg", ".png", ".subimage", nullptr};
const char* const SUBIMAGE_SUFFIX = ".subimage";
const char* const CANVAS_SUFFIX = ".spec";
const char* const ALPHA_SUFFIX = ".alpha";
const char* const COLORKEY_SUFFIX = ".colorkey";

namespace {

GameApp* getRunningApp(const char* operation)
{
    TVK_TRACE();
    GameApp* app = GameApp::getApp();
    if (!app)
        TVK_THROWF(TVK::BadStateException, "%s : no running application", operation);
    return app;
}

// ".subimage" descriptions name their parent by name, so a description that
// leads back to itself would recurse until the stack ran out.
const int32_t MAX_SUBIMAGE_NESTING = 16;
thread_local int32_t t_nSubImageDepth = 0;

class SubImageNesting {
public:
    SubImageNesting() { ++t_nSubImageDepth; }
    ~SubImageNesting() { --t_nSubImageDepth; }
    bool tooDeep() const { return t_nSubImageDepth > MAX_SUBIMAGE_NESTING; }

private:
    SubImageNesting(const SubImageNesting&) = delete;
    SubImageNesting& operator=(const SubImageNesting&) = delete;
};

// A field of a description: an optional sign and up to nine digits. Read
// leniently, "abc" would place a picture at 0 without a word.
bool isWholeNumber(const TVK::String& token)
{
    const char* p = token.c_str();
    if (*p == '-' || *p == '+')
        ++p;
    int32_t digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        ++digits;
    return *p == '\0' && digits > 0 && digits <= 9;
}

} // namespace

void Image::loadByName(const ResourceChain& resources, const TVK::String& name, bool convert, bool companion)
{
    TVK_TRACE();
    setName(name);
    // A crash while loading then names the picture.
    TVK::setTraceText(name.c_str());
    const PictureSources found = findPictureSources(resources, name, companion);
    if (found.subImage.isFound())
        loadSubImage(found.subImage.name, ResourceChain::read(found.subImage)->asText(found.subImage.name));
    else
        loadPicture(found, convert, companion);
    if (found.canvas.isFound())
        loadSpec(found.canvas.name, ResourceChain::read(found.canvas)->asText(found.canvas.name));
}

// One line of five blank-separated tokens: the parent picture's name, then
// x y w h of the view in the parent's canvas.
void Image::loadSubImage(const TVK::String& resourceName, const TVK::String& text)
{
    TVK_TRACE();
    SubImageNesting nesting;
    if (nesting.tooDeep())
        TVK_THROWF(TVK::ResourceException,
                   "Image::loadSubImage : '%s' : sub-images nest deeper than %d (does one lead back to itself?)",
                   resourceName.c_str(), MAX_SUBIMAGE_NESTING);
    GameApp* app = getRunningApp("Image::loadSubImage");
    const TVK::List<TVK::String> tokens = text.split(" \t\r\n");
    if (tokens.size() < 5)
        TVK_THROWF(TVK::FatalErrorException,
                   "Image::loadSubImage : '%s' : expected 5 tokens (parent x y w h), found %d", resourceName.c_str(),
                   tokens.size());
    const char* const fields[] = {"x", "y", "w", "h"};
    for (int32_t i = 1; i <= 4; ++i)
        if (!isWholeNumber(tokens.at(i)))
            TVK_THROWF(TVK::FatalErrorException, "Image::loadSubImage : '%s' : %s \"%s\" is not a whole number",
                       resourceName.c_str(), fields[i - 1], tokens.at(i).c_str());
    const int32_t x = parseDecimal(tokens.at(1).c_str());
    const int32_t y = parseDecimal(tokens.at(2).c_str());
    const int32_t w = parseDecimal(tokens.at(3).c_str());
    const int32_t h = parseDecimal(tokens.at(4).c_str());
    if (w < 0 || h < 0)
        TVK_THROWF(TVK::ResourceException, "Image::loadSubImage : '%s' : negative size %dx%d", resourceName.c_str(), w,
                   h);
    TVK::SmartPtr<Image> parent = app->getImage(tokens.at(0));
    initAsSubImage(parent.get(), x, y, w, h);
}

// One command a line; '#' starts a comment:
//   vcanvas canvasWidth canvasHeight pictureX pictureY
// Later lines override earlier ones; hot spot and picture size stay.
void Image::loadSpec(const TVK::String& resourceName, const TVK::String& text)
{
    TVK_TRACE();
    TVK::TokenFileReader reader(text, resourceName);
    while (reader.nextLine()) {
        const TVK::List<TVK::String>& tokens = reader.getTokens();
        if (tokens.isEmpty())
            continue;
        if (tokens.at(0) != "vcanvas")
            TVK_THROWF(TVK::FatalErrorException, "Unknown token %s at %s, line %d", tokens.at(0).c_str(),
                       resourceName.c_str(), reader.getTextLine());
        if (tokens.size() != 5)
            TVK_THROWF(TVK::FatalErrorException, "%s line %d : vcanvas takes 4 numbers, found %d",
                       resourceName.c_str(), reader.getTextLine(), tokens.size() - 1);
        const char* const fields[] = {"canvasWidth", "canvasHeight", "pictureX", "pictureY"};
        for (int32_t i = 1; i <= 4; ++i)
            if (!isWholeNumber(tokens.at(i)))
                TVK_THROWF(TVK::FatalErrorException, "%s line %d : vcanvas %s \"%s\" is not a whole number",
                           resourceName.c_str(), reader.getTextLine(), fields[i - 1], tokens.at(i).c_str());
        const int32_t canvasW = parseDecimal(tokens.at(1).c_str());
        const int32_t canvasH = parseDecimal(tokens.at(2).c_str());
        if (canvasW < 0 || canvasH < 0)
            TVK_THROWF(TVK::ResourceException, "%s line %d : negative canvas size %dx%d", resourceName.c_str(),
                       reader.getTextLine(), canvasW, canvasH);
        setCanvas(parseDecimal(tokens.at(3).c_str()), parseDecimal(tokens.at(4).c_str()), canvasW, canvasH);
    }
}

PictureSources findPictureSources(const ResourceChain& resources, const TVK::String& name, bool companion)
{
    TVK_TRACE();
    PictureSources found;
    found.name = name;
    found.resources = &resources;
    found.subImage = ResourceQuery(name + SUBIMAGE_SUFFIX, nullptr);
    found.picture = ResourceQuery(name, PICTURE_EXTENSIONS);
    found.colorKey = ResourceQuery(name + COLORKEY_SUFFIX, nullptr);
    found.canvas = ResourceQuery(name + CANVAS_SUFFIX, nullptr);
    ResourceQuery* queries[5] = {&found.subImage, &found.picture, &found.colorKey, &found.canvas};
    int32_t count = 4;
    if (companion && name.find(ALPHA_SUFFIX) < 0) {
        found.alpha = ResourceQuery(name + ALPHA_SUFFIX, COMPANION_EXTENSIONS);
        queries[count++] = &found.alpha;
    }
    resources.findEach(queries, count);
    return found;
}
