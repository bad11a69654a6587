/*
 * Writes named resources into one output folder, each name checked by claim before any bytes go
 * out. writePicture either crops the canvas to its opaque bounds and writes a PNG plus a ".spec"
 * text giving the full size and crop offset, or writes the whole canvas as JPEG or PNG. writeText
 * goes through writeFile, so every write, the ".spec" included, claims its own name.
 */
#include "output.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or a failed write both leave the stream false, so either one throws here.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

void PackOutput::claim(const std::string& name)
{
    // The set of claimed names is shared, so the lock guards it; a name is rejected if it holds
    // upper case or was claimed before.
    std::lock_guard<std::mutex> guard(m_lock);
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (lower != name)
        throw std::runtime_error("resource name \"" + name + "\" is not lower case");
    if (!m_names.insert(name).second)
        throw std::runtime_error("resource \"" + name + "\" is written twice");
}

void PackOutput::writePicture(const std::string& name, const Canvas& canvas, const PictureFormat& format)
{
    claim(name);
    if (format.trim) {
        int x = 0, y = 0, w = 1, h = 1;
        // With no opaque pixel found, a 1x1 crop at the corner is written so the resource still
        // exists.
        if (!canvas.opaqueBounds(0, &x, &y, &w, &h)) {
            x = y = 0;
            w = h = 1;
        }
        Canvas trimmed = canvas.crop(x, y, w, h);
        writeBytes(m_folder + "/" + name + ".png", encodePngBytes(trimmed));
        // A 200x100 canvas whose opaque part starts at (30, 12) gives "vcanvas 200 100 30 12".
        writeText(name + ".spec", "vcanvas " + std::to_string(canvas.width()) + " " +
                                      std::to_string(canvas.height()) + " " + std::to_string(x) + " " +
                                      std::to_string(y) + "\n");
        return;
    }
    if (format.jpeg)
        writeBytes(m_folder + "/" + name + ".jpg", encodeJpegBytes(canvas, format.quality, format.fullChroma));
    else
        writeBytes(m_folder + "/" + name + ".png", encodePngBytes(canvas));
}

void PackOutput::writeTrimmed(const std::string& name, const Canvas& canvas)
{
    PictureFormat format;
    format.trim = true;
    writePicture(name, canvas, format);
}

void PackOutput::writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    claim(name);
    writeBytes(m_folder + "/" + name, bytes);
}

void PackOutput::writeText(const std::string& name, const std::string& text)
{
    writeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

PictureFormat formatOf(const Entry& entry, bool jpegByDefault)
{
    PictureFormat format;
    format.jpeg = entry.str("format", jpegByDefault ? "jpg" : "png") == "jpg";
    format.quality = entry.integer("quality", 88);
    format.trim = std::find(entry.words.begin(), entry.words.end(), "trim") != entry.words.end();
    return format;
}

std::string frameSuffix(const std::string& prefix, int number)
{
    // Numbers below ten get a leading zero: 7 gives "07", 12 gives "12".
    return prefix + (number < 10 ? "0" : "") + std::to_string(number);
}
