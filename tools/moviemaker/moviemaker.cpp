// moviemaker: writes a movie in exactly the subset our player draws, one
// picture per frame, for the game's logos, cut-scenes and circles.
#include "moviewriter.h"

#include "tvk2/error.h"
#include "tvk2/str.h"

#include "SDL.h"
#include "SDL_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage()
{
    fprintf(stderr,
            "usage: moviemaker OUTPUT.swf [--compress] [--rate FPS] [--size WxH] [--hold N]\n"
            "                  [--background RRGGBB] [--stop] PICTURE[=LABEL]...\n"
            "Each picture (PNG, JPEG, TGA, ...) becomes the next frame, at the stage's top-left,\n"
            "shown for --hold frames (default 1); LABEL names its first frame (\"step_01\").\n"
            "--stop ends the movie with a stop action; without it the movie loops.\n"
            "The stage is the first picture's size unless --size gives one; --rate defaults to 12.\n"
            "--compress writes the zlib-compressed form.\n");
    return 2;
}

struct Picture {
    std::string path;
    std::string label;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// The picture as straight R G B A bytes; false with a message when SDL_image
// cannot read it.
bool loadPicture(Picture& picture)
{
    TVK_TRACE();
    SDL_Surface* loaded = IMG_Load(picture.path.c_str());
    if (!loaded) {
        fprintf(stderr, "moviemaker: cannot read '%s': %s\n", picture.path.c_str(), IMG_GetError());
        return false;
    }
    SDL_PixelFormat format;
    memset(&format, 0, sizeof format);
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = 0x000000FF;
    format.Gmask = 0x0000FF00;
    format.Bmask = 0x00FF0000;
    format.Amask = 0xFF000000;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.alpha = 255;
    SDL_Surface* rgba = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        fprintf(stderr, "moviemaker: cannot convert '%s': %s\n", picture.path.c_str(), SDL_GetError());
        return false;
    }
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize((size_t)rgba->w * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int32_t y = 0; y < rgba->h; ++y)
        memcpy(picture.rgba.data() + (size_t)y * rgba->w * 4, (const uint8_t*)rgba->pixels + (size_t)y * rgba->pitch,
               (size_t)rgba->w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool positive(const char* text, long limit, int32_t* out)
{
    TVK_TRACE();
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (!*text || *end || v < 1 || v > limit)
        return false;
    *out = (int32_t)v;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TVK_TRACE();
    if (argc < 3 || argv[1][0] == '-')
        return usage();
    const char* output = argv[1];
    bool compress = false, stop = false, hasBackground = false;
    int32_t rate = 12, hold = 1, width = 0, height = 0;
    uint32_t background = 0;
    std::vector<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (!strcmp(a, "--compress")) {
            compress = true;
        } else if (!strcmp(a, "--stop")) {
            stop = true;
        } else if (!strcmp(a, "--rate")) {
            ok = positive(v, 255, &rate);
            ++i;
        } else if (!strcmp(a, "--hold")) {
            ok = positive(v, 10000, &hold);
            ++i;
        } else if (!strcmp(a, "--size")) {
            ok = sscanf(v, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
            ++i;
        } else if (!strcmp(a, "--background")) {
            char* end = nullptr;
            background = (uint32_t)strtoul(v, &end, 16);
            ok = strlen(v) == 6 && !*end;
            hasBackground = true;
            ++i;
        } else if (a[0] == '-') {
            ok = false;
        } else {
            Picture p;
            const char* eq = strchr(a, '=');
            p.path = eq ? std::string(a, eq) : std::string(a);
            p.label = eq ? std::string(eq + 1) : std::string();
            pictures.push_back(p);
        }
        if (!ok) {
            fprintf(stderr, "moviemaker: bad argument '%s'\n", a);
            return usage();
        }
    }
    if (pictures.empty())
        return usage();
    for (Picture& p : pictures) {
        if (!loadPicture(p))
            return 1;
    }
    if (width == 0) {
        width = pictures[0].width;
        height = pictures[0].height;
    }

    try {
        MovieWriter movie(width, height, (float)rate);
        if (hasBackground)
            movie.setBackground(background);
        for (size_t k = 0; k < pictures.size(); ++k) {
            const Picture& p = pictures[k];
            const int32_t bitmap = movie.addBitmap(p.width, p.height, p.rgba.data());
            const int32_t shape = movie.addBitmapShape(bitmap, p.width, p.height);
            if (k > 0)
                movie.remove(1);
            movie.place(1, shape);
            if (!p.label.empty())
                movie.label(p.label.c_str());
            for (int32_t h = 0; h < hold; ++h) {
                if (stop && k + 1 == pictures.size() && h + 1 == hold)
                    movie.stopAction();
                movie.showFrame();
            }
        }
        movie.saveFile(output, compress);
    } catch (TVK::Exception& e) {
        fprintf(stderr, "moviemaker: %s\n", e.getMessage());
        return 1;
    }
    return 0;
}
