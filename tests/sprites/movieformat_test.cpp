// The movie subset's writer and reader: golden bytes, round trips and
// damaged files.
#include "moviefixture.h"

#include "movieformat.h"
#include "moviewriter.h"

#include "tvk2/error.h"
#include "tvk2/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Returns the message of the BadStreamFormatException that parsing raised, or the sentinel
// "(parsed)" when parsing succeeded. Any other exception type escapes and fails the calling test.
// The name "damaged.swf" is passed so that the cases can check that each message names the file.
std::string parseError(const std::vector<uint8_t>& bytes)
{
    try {
        parseMovie(bytes, "damaged.swf");
    } catch (TVK::BadStreamFormatException& e) {
        return e.getMessage();
    }
    return "(parsed)";
}

TEST(MovieFormatTest, AFrameWithALabelAndAStopHasItsGoldenBytes)
{
    MovieWriter writer(2, 1, 12.0f);
    writer.label("a");
    writer.stopAction();
    writer.showFrame();
    // Stage 0..40 x 0..20 twips in 7-bit fields, rate 12.0, one frame;
    // FrameLabel "a", DoAction Stop, ShowFrame, End.
    const std::vector<uint8_t> expected = {0x46, 0x57, 0x53, 0x08, 0x1D, 0x00, 0x00, 0x00, 0x38, 0x05,
                                           0x00, 0x0A, 0x00, 0x00, 0x0C, 0x01, 0x00, 0xC2, 0x0A, 0x61,
                                           0x00, 0x02, 0x03, 0x07, 0x00, 0x40, 0x00, 0x00, 0x00};
    EXPECT_EQ(movieBytes(writer, false), expected);

    // The fixed bytes are parsed rather than the writer's output. The reader is then checked
    // against the pinned layout even when the comparison above fails.
    TVK::SmartPtr<MovieFile> movie = parseMovie(expected);
    EXPECT_EQ(movie->getWidth(), 2);
    EXPECT_EQ(movie->getHeight(), 1);
    EXPECT_FLOAT_EQ(movie->getFrameRate(), 12.0f);
    EXPECT_EQ(movie->getFrameCount(), 1);
    EXPECT_EQ(movie->findLabel("a"), 0);
    // ASSERT ends the test here, so first() is never called on an empty list.
    ASSERT_EQ(movie->getFrame(0)->actions.size(), 1);
    EXPECT_EQ(movie->getFrame(0)->actions.first().type, MovieAction::STOP);
}

TEST(MovieFormatTest, PlacingWithMatrixAndColourTransformHasItsGoldenBytes)
{
    MovieWriter writer(2, 1, 12.0f);
    MovieMatrix m;
    m.tx = 20.0f;
    m.ty = -40.0f;
    MovieColorTransform cx;
    cx.mul[0] = 128;
    cx.add[3] = -10;
    writer.place(1, 1, &m, &cx);
    writer.showFrame();
    writer.remove(1);
    writer.showFrame();
    // PlaceObject2 flags 0x0E, depth 1, character 1, MATRIX (translate only,
    // 7 bits), CXFORMWITHALPHA (both terms, 10 bits); RemoveObject2 depth 1.
    const std::vector<uint8_t> expected = {
        0x46, 0x57, 0x53, 0x08, 0x30, 0x00, 0x00, 0x00, 0x38, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x0C, 0x02,
        0x00, 0x93, 0x06, 0x0E, 0x01, 0x00, 0x01, 0x00, 0x0E, 0x52, 0xC0, 0xE8, 0x80, 0x40, 0x10, 0x04,
        0x00, 0x00, 0x00, 0x00, 0x0F, 0xD8, 0x40, 0x00, 0x02, 0x07, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
    EXPECT_EQ(movieBytes(writer, false), expected);

    TVK::SmartPtr<MovieFile> movie = parseMovie(expected);
    ASSERT_EQ(movie->getFrameCount(), 2);
    const MovieCommand place = movie->getFrame(0)->commands.first();
    EXPECT_EQ(place.type, MovieCommand::PLACE);
    // move is false: the tag puts a new character at the depth rather than changing one already
    // placed there.
    EXPECT_FALSE(place.move);
    EXPECT_EQ(place.characterId, 1);
    EXPECT_FLOAT_EQ(place.matrix.tx, 20.0f);
    EXPECT_FLOAT_EQ(place.matrix.ty, -40.0f);
    // Only a translation was written, so the scale term reads back as 1.
    EXPECT_FLOAT_EQ(place.matrix.a, 1.0f);
    EXPECT_EQ(place.colorTransform.mul[0], 128);
    // Only mul[0] was set. The untouched multiply terms read back as 256, which is 1.0 in the 8.8
    // fixed-point terms of a SWF colour transform.
    EXPECT_EQ(place.colorTransform.mul[1], 256);
    EXPECT_EQ(place.colorTransform.add[3], -10);
    EXPECT_EQ(movie->getFrame(1)->commands.first().type, MovieCommand::REMOVE);
}

TEST(MovieFormatTest, PlainAndCompressedMoviesReadTheSame)
{
    // Three labels give storyboard frames 0 to 2, with step_01 on frame 0 and step_02 on frame 2;
    // the stop lands in frame 2. The lines below add a fourth frame carrying three actions, hence
    // the count of 4.
    MovieWriter writer = storyboardWriter(40, 30, 15.0f, {"step_01", "", "step_02"}, true);
    writer.setBackground(0x102030);
    writer.gotoLabelAction("step_01");
    writer.gotoFrameAction(1);
    writer.playAction();
    writer.showFrame();
    const std::vector<uint8_t> plain = movieBytes(writer, false);
    const std::vector<uint8_t> packed = movieBytes(writer, true);
    // A compressed movie starts with the signature "CWS". The uniform grey pictures deflate well,
    // so the packed file must be the smaller one.
    EXPECT_EQ(std::string((const char*)packed.data(), 3), "CWS");
    EXPECT_LT(packed.size(), plain.size());

    // The same checks run once per encoding. Comparing the pointer tells which one is being read,
    // so isCompressed can be checked.
    for (const std::vector<uint8_t>* bytes : {&plain, &packed}) {
        TVK::SmartPtr<MovieFile> movie = parseMovie(*bytes);
        EXPECT_EQ(movie->isCompressed(), bytes == &packed);
        EXPECT_EQ(movie->getWidth(), 40);
        EXPECT_EQ(movie->getHeight(), 30);
        EXPECT_FLOAT_EQ(movie->getFrameRate(), 15.0f);
        EXPECT_EQ(movie->getFrameCount(), 4);
        EXPECT_EQ(movie->getBackgroundColor(), 0x102030u);
        EXPECT_EQ(movie->findLabel("step_01"), 0);
        EXPECT_EQ(movie->findLabel("step_02"), 2);
        EXPECT_EQ(movie->findLabel("step_03"), -1);
        // The writer only emitted tags the parser knows, so nothing was skipped.
        EXPECT_TRUE(movie->getSkippedCodes().isEmpty());
        const TVK::List<MovieAction>& actions = movie->getFrame(3)->actions;
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions.at(0).type, MovieAction::GOTO_LABEL);
        EXPECT_EQ(actions.at(0).label, "step_01");
        EXPECT_EQ(actions.at(1).type, MovieAction::GOTO_FRAME);
        EXPECT_EQ(actions.at(1).frame, 1);
        EXPECT_EQ(actions.at(2).type, MovieAction::PLAY);
        // In storyboardWriter, frame 0's bitmap takes id 1 and its shape id 2. The bounds are 40
        // pixels x 20 twips = 800, and the fill matrix scales one bitmap pixel to 20 twips.
        TVK::SmartPtr<MovieShape> shape = movie->getShape(2);
        ASSERT_TRUE(shape);
        EXPECT_TRUE(shape->bitmapFill);
        EXPECT_EQ(shape->bitmapId, 1);
        EXPECT_EQ(shape->bounds.xMax, 800);
        EXPECT_FLOAT_EQ(shape->fillMatrix.a, 20.0f);
    }
}

TEST(MovieFormatTest, EveryBitmapKindRoundTrips)
{
    // Four distinct colours, one half transparent, in a 3 x 2 picture (odd
    // width: rows are padded to four bytes).
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                         200, 100, 50, 128, 255, 0, 0, 255, 0, 0, 0, 0};
    struct Case {
        int32_t kind;
        bool alpha;
        int32_t tolerance;
    };
    // RGB15 keeps five bits a channel, so values may be off by up to 8. The alpha kinds allow 2
    // for rounding on the half-transparent pixel.
    const Case cases[] = {{MovieWriter::BITMAP_RGB24, false, 0},
                          {MovieWriter::BITMAP_RGB15, false, 8},
                          {MovieWriter::BITMAP_COLORMAPPED, false, 0},
                          {MovieWriter::BITMAP_ARGB, true, 2},
                          {MovieWriter::BITMAP_COLORMAPPED_ALPHA, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MovieWriter writer(4, 4, 1.0f);
        // The bitmap is later looked up by the id returned here.
        const int32_t id = writer.addBitmap(3, 2, pixels.data(), c.kind);
        writer.showFrame();
        TVK::SmartPtr<MovieBitmap> bitmap = parseMovie(movieBytes(writer, false))->getBitmap(id);
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->getWidth(), 3);
        ASSERT_EQ(bitmap->getHeight(), 2);
        for (int32_t i = 0; i < 6; ++i) {
            const uint8_t* got = bitmap->getPixels() + i * 4;
            const uint8_t* want = pixels.data() + i * 4;
            // Kinds without alpha must read back opaque whatever the source alpha. For example,
            // pixel 5 (alpha 0) must read back 255 from RGB24.
            const int32_t alpha = c.alpha ? want[3] : 255;
            EXPECT_EQ(got[3], alpha) << "pixel " << i;
            // The colour of a pixel that reads back fully transparent is not compared. Only pixel
            // 5 of the alpha kinds skips this check.
            for (int32_t k = 0; alpha > 0 && k < 3; ++k)
                EXPECT_NEAR(got[k], want[k], c.tolerance) << "pixel " << i << " channel " << k;
        }
    }
}

TEST(MovieFormatTest, TagsOutsideTheSubsetAreSkippedAndCounted)
{
    MovieWriter writer(10, 10, 12.0f);
    const uint8_t sprite[] = {5, 0, 1, 0, 0x40, 0x00, 0x00, 0x00};   // DefineSprite with one frame
    // The same tag is written twice, so its count must be 2 while its code is listed once.
    writer.addTag(39, sprite, sizeof sprite);
    writer.addTag(39, sprite, sizeof sprite);
    const uint8_t attributes[] = {0, 0, 0, 0};
    writer.addTag(69, attributes, sizeof attributes);
    writer.showFrame();
    TVK::SmartPtr<MovieFile> movie = parseMovie(movieBytes(writer, false));
    // Two distinct codes are listed, 39 first as it was written first; 69 is counted once.
    ASSERT_EQ(movie->getSkippedCodes().size(), 2);
    EXPECT_EQ(movie->getSkippedCodes().at(0), 39);
    EXPECT_EQ(movie->getSkippedCount(39), 2);
    EXPECT_EQ(movie->getSkippedCount(69), 1);
    EXPECT_EQ(movie->getFrameCount(), 1);
}

TEST(MovieFormatTest, DamagedMoviesAreRefusedWithTheirOffset)
{
    // A 6 x 6 stage is 120 twips, which fits the 8-bit fields and the 5-byte rectangle assumed
    // below.
    const std::vector<uint8_t> good = movieBytes(storyboardWriter(6, 6, 12.0f, {"a", "b"}, false), false);
    // Returns a copy of the good movie with the given bytes written over it, starting at offset
    // at.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i)
            b[at + i] = bytes[i];
        return b;
    };
    // The first tag starts after the 8-byte header, the 5-byte rectangle (5
    // bits + 4 x 8 for 120 twips) and the rate and count; it is the first
    // bitmap (long header of 6 bytes, then id, format, width, height).
    const size_t firstTag = 8 + 5 + 4;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Offset 15 is the frame count: 8 header bytes plus 5 rectangle bytes plus 2 rate bytes.
    // firstTag is 17, the offset the tag message names. Past the 6-byte long tag header, the
    // format byte sits at +2 and width and height follow from +3. In the last case the width
    // becomes 12 while the height stays 6, so 12 x 6 x 4 = 288 bytes are needed.
    const Case cases[] = {
        {"short header", {'F', 'W', 'S', 8, 0}, "short header of 5 bytes"},
        {"not a movie", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "signature bytes 47 49 46"},
        {"LZMA", {'Z', 'W', 'S', 13, 30, 0, 0, 0, 0}, "LZMA"},
        {"compressed, huge length", {'C', 'W', 'S', 8, 0xFF, 0xFF, 0xFF, 0x7F, 0x78}, "declares 2147483647 bytes"},
        {"no frames", patched(15, {0, 0}), "declares no frames"},
        {"tag longer than the file", patched(firstTag, {0x3F, 0x05, 0xFF, 0xFF, 0, 0}),
         "tag 20 at offset 17 claims 65535 bytes"},
        {"bitmap larger than its data", patched(firstTag + 6 + 3, {0xA0, 0x0F, 0xA0, 0x0F}),
         "cannot hold 4000 x 4000 pixels"},
        {"bitmap too large", patched(firstTag + 6 + 3, {0xFF, 0xFF, 0xFF, 0xFF}),
         "65535 x 65535 pixels is larger than 16777216 pixels"},
        {"bitmap format", patched(firstTag + 6 + 2, {9}), "format 9"},
        {"bitmap data short", patched(firstTag + 6 + 3, {12, 0}), "fewer than the 288 bytes of 12 x 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each message is only searched for the expected part, so it may carry more text, but it
        // must always name the file.
        const std::string message = parseError(c.bytes);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find("damaged.swf"), std::string::npos) << message;
    }
}

TEST(MovieFormatTest, EveryTruncationThatLosesPartOfTheMovieIsRefused)
{
    // The stop keeps the movie valid to parse and play; the cuts are what must fail.
    const MovieWriter writer = storyboardWriter(6, 4, 12.0f, {"a", "b"}, true);
    for (bool compressed : {false, true}) {
        const std::vector<uint8_t> whole = movieBytes(writer, compressed);
        // n covers every strict prefix, from empty up to one byte short. A compressed prefix that
        // lost at most its last 8 bytes may still parse, and must then hold both frames; every
        // other cut must throw.
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(std::string(compressed ? "compressed" : "plain") + " cut at " + std::to_string(n));
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
            // A compressed movie that lost only its zlib trailer still
            // inflates whole.
            if (compressed && n + 8 >= whole.size() && parseError(cut) == "(parsed)")
                EXPECT_EQ(parseMovie(cut)->getFrameCount(), 2);
            else
                EXPECT_NE(parseError(cut), "(parsed)");
        }
    }
}

TEST(MovieFormatTest, RandomlyDamagedMoviesParseOrThrowOnly)
{
    // Hunts reads past a tag, the body or a bitmap's data: under the
    // sanitizers any stray read fails the test.
    const std::vector<uint8_t> good = movieBytes(storyboardWriter(5, 3, 12.0f, {"a", "", "c"}, false), false);
    TVK::Random random;
    random.seed(1234);
    // The fixed seed makes each run damage the same bytes. Offsets start at 8, so the header stays
    // intact and each round exercises the body. Each round overwrites one to four bytes.
    for (int32_t round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        const int32_t flips = random.nextInt(1, 4);
        for (int32_t i = 0; i < flips; ++i)
            bytes[(size_t)random.nextInt(8, (int32_t)bytes.size() - 1)] = (uint8_t)random.nextInt(0, 255);
        try {
            TVK::SmartPtr<MovieFile> movie = parseMovie(bytes);
            // A file that parses must still have a frame. A thrown BadStreamFormatException is
            // accepted; any other exception fails the test.
            EXPECT_GE(movie->getFrameCount(), 1);
        } catch (TVK::BadStreamFormatException&) {
        }
    }
}

} // namespace
