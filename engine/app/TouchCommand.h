// The driver's `touch down|move|up ID X Y`: SDL finger events made from output pixels, fed to the
// backend's own event handling, so a driven finger takes the path a real one takes.
#pragma once

namespace tp {

class SdlBackend;

void RegisterTouchCommand(SdlBackend& backend);

}  // namespace tp
