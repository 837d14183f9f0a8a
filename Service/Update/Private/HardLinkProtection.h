#pragma once

namespace Zorv {
namespace Update {
namespace Private {

// True when the kernel lets a user link only a file of their own or one they
// may write (fs.protected_hardlinks is 1): a second name of a mark, which no
// other user may write, is then the work of the mark's owner or of root. False
// when the setting allows any link, or cannot be read: the stricter reading.
bool AreHardLinksProtected();

} // namespace Private
} // namespace Update
} // namespace Zorv
