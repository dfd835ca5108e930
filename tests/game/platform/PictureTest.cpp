// The social picture: which downloaded bytes are decoded, and the loop that fetches it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "game/platform/PictureDecoder.h"
#include "tests/game/platform/PlatformTestSupport.h"

namespace game::platformtest {
namespace {

using Bytes = std::vector<uint8_t>;

// Paints a w x h surface in one colour and returns it as a PNG, or as a JPEG of quality 90. The
// memory stream cannot grow, so the buffer starts at 8 MB, ample for the largest picture asked for
// here (1025x1 and 1024x1024, about 4 MB raw).
Bytes Encode(int w, int h, bool png) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  Bytes buffer(8 * 1024 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
  int ok = png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 90);
  // The stream position after saving is the length of the file. The save calls pass 0 so that the
  // stream stays open for this reading, which has to come before it is closed.
  buffer.resize(size_t(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  EXPECT_EQ(ok, 0) << IMG_GetError();
  return buffer;
}

// A JPEG that is only markers up to a frame header declaring w x h.
Bytes JpegHeaderOnly(int w, int h) {
  // The height goes before the width, each high byte first: 1025 is written as 0x04, 0x01. No
  // image data follows, so the size can be read but no picture can be made.
  return {0xFF,       0xD8,
          0xFF,       0xE0,
          0x00,       0x04,
          0x00,       0x00,
          0xFF,       0xC0,
          0x00,       0x0B,
          0x08,       uint8_t(h >> 8),
          uint8_t(h), uint8_t(w >> 8),
          uint8_t(w), 0x01,
          0x01,       0x11,
          0x00};
}

// A JPEG frame header of 264x264 (no zero byte, so text searches read on), then an SVG picture of
// that size: SDL_image's typed load takes the type as a hint and would decode the SVG.
Bytes JpegCarryingSvg() {
  // 264 is 0x0108, well under the 1024 limit, so the size alone would not get these bytes refused.
  Bytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x11, 0x08, 0x01, 0x08, 0x01, 0x08, 0x01};
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"264\" height=\"264\">"
      "<rect width=\"264\" height=\"264\"/></svg>";
  b.insert(b.end(), svg.begin(), svg.end());
  return b;
}

TEST(PictureDecoderTest, OnlySmallValidPngAndJpegAreDecoded) {
  Bytes png = Encode(4, 3, true);
  Bytes widePng = png;
  // A PNG keeps its width at offset 16, high byte first, and 0x07D0 is 2000. Only the header
  // changes; the pixel data is still that of the 4x3 picture.
  widePng[16] = 0, widePng[17] = 0, widePng[18] = 0x07, widePng[19] = 0xD0;  // header says 2000 wide
  struct Case {
    const char* what;
    Bytes bytes;
    bool decoded;
    int width;
  };
  // 1024 is the last side accepted and 1025 the first refused. The 40 bytes of the truncated PNG
  // hold its signature and whole header (33 bytes), so it fails for its missing pixels and not for
  // an unreadable size.
  const Case cases[] = {
      {"png", png, true, 4},
      {"jpeg", Encode(5, 2, false), true, 5},
      {"png of 1024x1024", Encode(1024, 1024, true), true, 1024},
      {"png of 1025x1", Encode(1025, 1, true), false, 0},
      {"png whose header claims 2000 wide", widePng, false, 0},
      {"jpeg header of 1025x10", JpegHeaderOnly(1025, 10), false, 0},
      {"jpeg header only, small", JpegHeaderOnly(8, 8), false, 0},
      {"jpeg header carrying an svg", JpegCarryingSvg(), false, 0},
      {"truncated png", Bytes(png.begin(), png.begin() + 40), false, 0},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, 0},
      {"nothing", {}, false, 0},
  };
  tp::Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto texture = PictureDecoder::Decode(c.bytes);
    EXPECT_EQ(texture != nullptr, c.decoded);
    // A wrongly refused picture has already failed the check above; this keeps the test from using
    // a null texture.
    if (texture) {
      EXPECT_EQ(texture->Width(), c.width);
    }
  }
  // The header can be read even when its size is one that Decode refuses. A height of 10 beside a
  // width of 1025 also shows that the two are not swapped.
  auto header = PictureDecoder::ReadHeader(JpegHeaderOnly(1025, 10));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, "jpeg");
  EXPECT_EQ(header->height, 10);
}

// Keeps each request and never answers by itself. The test plays the network by calling
// pending[i], with bytes for a finished download or nullopt for a failed one; addresses[i] belongs
// to the same request.
class FakeDownloader : public ImageDownloader {
 public:
  void Download(const std::string& address, Done done) override {
    addresses.push_back(address);
    pending.push_back(std::move(done));
  }
  std::vector<std::string> addresses;
  std::vector<Done> pending;
};

class PictureLoopTest : public BridgeTest {
 protected:
  // The downloader is installed before the bridge starts, so no frame runs without it. The picture
  // address comes after StartBridge, which installs an empty preference store and would lose an
  // earlier value.
  void StartWith(const std::string& picture) {
    auto d = std::make_unique<FakeDownloader>();
    downloader = d.get();
    ImageDownloader::Install(std::move(d));
    StartBridge(true);
    Prefs().SetString("SDKFBFImage", picture);
  }
  // Not owned: ImageDownloader holds the object, and TearDown replaces it, so the pointer must not
  // be used after that.
  FakeDownloader* downloader = nullptr;
};

TEST_F(PictureLoopTest, FetchesTheAddressWithColonsRestoredAndKeepsTheDecodedPicture) {
  StartWith("https@//pics.example/me.png");
  engine->Advance(1.1);
  ASSERT_EQ(downloader->addresses, std::vector<std::string>{"https://pics.example/me.png"});
  engine->Advance(5);
  EXPECT_EQ(downloader->addresses.size(), 1u) << "no second request while one is under way";
  downloader->pending[0](std::nullopt);  // failed: the loop tries again
  EXPECT_TRUE(bridge->fbimage2dSprite.Empty());
  engine->Advance(3.1);
  // Stops here when the retry did not come, since the next line indexes the second pending
  // request.
  ASSERT_EQ(downloader->addresses.size(), 2u);
  downloader->pending[1](Encode(6, 6, true));
  ASSERT_FALSE(bridge->fbimage2dSprite.Empty());
  EXPECT_EQ(bridge->fbimage2dSprite.texture->Width(), 6);
  engine->Advance(130);
  EXPECT_EQ(downloader->addresses.size(), 2u) << "a held picture is not fetched again";
}

TEST_F(PictureLoopTest, NothingIsFetchedWhenLoggedOutOrTheAddressIsShortOrNotOnTheWeb) {
  struct Case {
    const char* picture;
    bool loggedIn;
  };
  // Each case has one reason to be refused: the first is a good address without a log-in, the
  // second is only ten characters long, and the third is long enough but has the wrong scheme.
  for (const Case& c : {Case{"https@//pics.example/me.png", false}, Case{"http@//a.b", true},
                        Case{"file@///home/me/secret.png", true}}) {
    SCOPED_TRACE(c.picture);
    StartWith(c.picture);
    // Set after StartWith, because each round gets a new fake host.
    host->SetBool("fbcheckloginstate", c.loggedIn);
    engine->Advance(130);
    EXPECT_TRUE(downloader->addresses.empty());
    TearDown();
  }
}

TEST_F(PictureLoopTest, APictureThatIsTooLargeIsDropped) {
  StartWith("https@//pics.example/big.png");
  engine->Advance(1.1);
  ASSERT_EQ(downloader->pending.size(), 1u);
  // The download itself succeeds; 1100 is over the 1024 limit, so it is the decoder that refuses
  // the picture and the bridge that logs the drop.
  downloader->pending[0](Encode(1100, 8, true));
  EXPECT_TRUE(bridge->fbimage2dSprite.Empty());
  EXPECT_TRUE(tp::Log::Contains("social picture dropped"));
}

}  // namespace
}  // namespace game::platformtest
