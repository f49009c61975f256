#pragma once

namespace slots {

// A save changed the files in the player's data directory. Where that directory is a copy of a
// slower store (a browser's IndexedDB), the copy is written through soon after; on a desktop the
// files are the store and nothing happens.
void dataDirChanged();

}  // namespace slots
