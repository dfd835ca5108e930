// Fetches a picture by address for the bridge. The answer comes back on the main thread (an
// implementation that downloads in the background hands it over from Pump). A build without
// one leaves the social picture empty.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ImageDownloader {
 public:
  // The bytes of the response, or none when the download failed.
  using Done = std::function<void(std::optional<std::vector<uint8_t>> bytes)>;

  virtual ~ImageDownloader() = default;
  virtual void Download(const std::string& address, Done done) = 0;
  virtual void Pump() {}

  // The downloader of this run, or none.
  static ImageDownloader* Current() { return Slot().get(); }
  static void Install(std::unique_ptr<ImageDownloader> downloader) { Slot() = std::move(downloader); }

 private:
  static std::unique_ptr<ImageDownloader>& Slot() {
    static std::unique_ptr<ImageDownloader> downloader;
    return downloader;
  }
};

}  // namespace game
