#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/store/entry_store.hpp"
#include "platform/store/preferences.hpp"

namespace slots::testing {

// What a store has written, and nothing it only holds in memory: a "restart" builds fresh stores
// over the same disk, so a value that was set but never saved is gone, as on a phone.
struct Disk {
    std::map<std::pair<std::string, ValueType>, Value> entries;
    int saves = 0;

    void apply(const PendingChanges& changes) {
        if (changes.wipe) entries.clear();
        for (const auto& removed : changes.removed) entries.erase(removed);
        for (const auto& e : changes.written) entries[{e.key, e.type}] = e.value;
        ++saves;
    }
};

template <class Base>
class DiskStore final : public Base {
  public:
    explicit DiskStore(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {
        for (const auto& [id, value] : disk_->entries) this->entries_.load(id.first, id.second, value);
    }

  protected:
    [[nodiscard]] bool write(const PendingChanges& changes) override {
        disk_->apply(changes);
        return true;
    }

  private:
    std::shared_ptr<Disk> disk_;
};

using DiskPreferences = DiskStore<EntryStore<Preferences>>;
using DiskProtectedPreferences = DiskStore<ProtectedEntryStore>;

// The two game stores over two disks; call start() again to restart the game.
struct DiskStores {
    std::shared_ptr<Disk> plain = std::make_shared<Disk>();
    std::shared_ptr<Disk> sealed = std::make_shared<Disk>();

    void start() const {
        installStores(std::make_unique<DiskPreferences>(plain),
                      std::make_unique<DiskProtectedPreferences>(sealed));
    }
};

}  // namespace slots::testing
