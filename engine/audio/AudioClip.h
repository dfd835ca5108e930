// A loaded sound: its name, format and length, plus whatever sample data the device that loaded
// it keeps (none on the null device, which only needs the length).
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/WavFile.h"

namespace tp {

class AudioClip {
 public:
  AudioClip(std::string name, WavInfo info, std::shared_ptr<void> deviceData = {})
      : name_(std::move(name)), info_(info), deviceData_(std::move(deviceData)) {}
  const std::string& Name() const { return name_; }
  // Seconds.
  double Length() const { return info_.Duration(); }
  const WavInfo& Info() const { return info_; }
  void* DeviceData() const { return deviceData_.get(); }

 private:
  std::string name_;
  WavInfo info_;
  std::shared_ptr<void> deviceData_;
};

}  // namespace tp
