#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/scene/node.hpp"
#include "shell/back_press_handler.hpp"
#include "shell/key_press_handler.hpp"
#include "slot/machine.hpp"
#include "slot/machine_view.hpp"
#include "slot/win_show.hpp"

namespace slots {

class AudioChannel;
class AutoSpinSelector;
class Random;
class Button;
class ItemText;
class MachineMenus;
class MiniGameProgressBar;
class MachineCashPieces;
class PayLineView;
class PlayableMachine;
class PopupMachineInfo;
class ReelView;
class SlotController;
class SlotControls;
class SlotReels;
class Text;
class UICoinDirector;
class UILevelDirector;
struct SpinServices;

// Where the machine screen puts the reels' cells: a grid of equal cells centred in the reel window.
struct ReelGrid {
    Vec2 center{960, 545};
    Vec2 cell{236, 196};
    int reels = 5;
    int rows = 3;

    // Centre of cell `cell` (0 = top) of reel `reel` in screen space.
    [[nodiscard]] Vec2 cellCenter(int reel, int cell) const;
    [[nodiscard]] float reelX(int reel) const;
    [[nodiscard]] Vec2 size() const {
        return {cell.x * static_cast<float>(reels), cell.y * static_cast<float>(rows)};
    }
};

// The playable machine: reels, pay lines, jackpots, the control panel, the balance and the level.
// It draws what the machine's conductor asks for and turns the reels with the slot engine's motion.
class MachineScreen : public Node, public MachineView, public BackPressListener, public KeyPressListener {
  public:
    static constexpr const char* kTemplate = "Machine/Game";
    static constexpr double kMessageSeconds = 5.0;
    // How long the selected pay lines stay drawn after the player changes them.
    static constexpr double kSelectionSeconds = 1.5;
    static constexpr std::size_t kMaxSelectionLines = 50;
    // How many spins an auto run makes when the machine opens, and at most.
    static constexpr int kDefAutoSpins = 25;
    static constexpr int kMaxAutoSpins = 9999;

    // `file` names a machine of assets/machines ("mysterious"); `onLeave` runs when the player leaves.
    MachineScreen(std::string file, std::function<void()> onLeave, SpinServices services);
    ~MachineScreen() override;
    MachineScreen(const MachineScreen&) = delete;
    MachineScreen& operator=(const MachineScreen&) = delete;

    [[nodiscard]] bool ready() const { return built_; }
    [[nodiscard]] const std::string& machineFile() const { return file_; }
    [[nodiscard]] PlayableMachine* machine() const { return machine_.get(); }
    [[nodiscard]] SlotController* controller() const { return controller_; }
    [[nodiscard]] SlotControls* controls() const { return controls_; }
    [[nodiscard]] const ReelGrid& grid() const { return grid_; }
    [[nodiscard]] ReelView* reelView(int reel) const;
    [[nodiscard]] PayLineView* payLine(int line) const;
    [[nodiscard]] bool reelsTurning() const;
    [[nodiscard]] const std::string& message() const { return message_; }
    // The cash balances, the piggy bank, the gift boxes and the flying gift.
    [[nodiscard]] MachineCashPieces* cashPieces() const { return cash_.get(); }
    // The left panel and the slide-out menu; null on the mini-game machine.
    [[nodiscard]] MachineMenus* menus() const { return menus_.get(); }
    // The super box meter; null on the mini-game machine.
    [[nodiscard]] MiniGameProgressBar* superBoxMeter() const { return superBox_.get(); }
    // The number buttons beside the reels that pick how many lines play, line 1 first.
    [[nodiscard]] const std::vector<Button*>& lineButtons() const { return lineButtons_; }

    // The player leaves for the lobby: the machine's sequences end here, and nothing it started
    // calls back afterwards.
    void leave();
    bool onBackPress() override;
    // Space presses the spin button, when nothing covers it.
    bool onKeyPress(Key key) override;
    // The machine's info screen (what pays, the lines, the features, the return) at the current
    // bet; refused (null) while the reels turn.
    PopupMachineInfo* openInfo();

    // MachineView
    void spinReels(std::span<const int> stops, std::span<const bool> held, bool endless,
                   std::function<void()> landed) override;
    void stopReels() override;
    void hidePayLines() override;
    void showWinEffects(const WinPresentation& win, bool flashLines, bool particles) override;
    void showWinLinesInTurn(const WinPresentation& win, bool sequenced, double maxSeconds,
                            std::function<void()> firstPass) override;
    void stopWinEffects() override;
    void showJackpotWin(int index, std::int64_t amount) override;
    void closeJackpotWin(int index) override;
    void refreshBalance() override;
    void raiseCoinText(std::int64_t amount, double seconds, std::function<void()> done) override;
    void refreshLevel(std::function<void()> done) override;
    void showBigWin(WinGrade grade, std::int64_t amount, std::function<void()> closed) override;
    void showLevelUp(int level, std::function<void()> closed) override;
    void showFreeSpins(int count, std::function<void()> closed) override;
    void showAddWild(int count, std::function<void()> collected) override;
    [[nodiscard]] bool messagePopupOpen() const override;
    void showMessage(const std::string& text, double seconds) override;
    void playSound(std::string_view name) override;
    void stopSound(std::string_view name) override;
    void pulsePiggyBank() override;
    void setPiggyBankCoinsPlaying(bool playing) override;

    void update(float dt) override;

    // The machines a player can open, by file name, in lobby order.
    [[nodiscard]] static const std::vector<std::string>& machineFiles();

  private:
    class Tiles;

    bool build(const Machine& machine);
    void bindPanel();
    void buildReels(Node& window);
    void buildLines(Node& layer);
    void buildLineButtons(Node& layer);
    void buildJackpots(Node& row);
    void buildHold(Node& window);
    void refreshPanel();
    // A tap on the spin button, as the player's finger gives it.
    void clickSpin();
    void closeInfo();
    void showSelectedLines(int count, bool burn);
    void reelsLanded();
    void placeExpandingWilds();
    void clearExpandingWilds();
    // A wild overlay takes the win effect of the tiles it covers.
    void pulseWildOverlay(int reel);
    void burstAt(const Cell& cell);
    // The coins that burst from the win counter when a win is paid.
    void coinBurst(Vec2 at);
    // A callback handed to work that may outlive the screen (popups on the global overlay).
    [[nodiscard]] std::function<void()> guarded(std::function<void()> fn);

    std::string file_;
    std::function<void()> onLeave_;
    ReelGrid grid_;
    // The machine draws its outcomes from a source of its own, so the screen's effects (particles,
    // flying coins) never shift which spin wins what.
    std::unique_ptr<Random> outcomeRandom_;
    // Before the machine: the machine's services call into it until the machine is gone.
    std::unique_ptr<MachineCashPieces> cash_;
    std::unique_ptr<PlayableMachine> machine_;
    SlotController* controller_ = nullptr;
    SlotControls* controls_ = nullptr;
    // The machine's own reels: the screen turns and draws them, the machine scores them.
    SlotReels* reels_ = nullptr;
    std::unique_ptr<Tiles> tiles_;
    std::unique_ptr<WinShowSequence> winShow_;
    std::vector<ReelView*> reelViews_;
    std::vector<PayLineView*> lines_;
    std::vector<bool> wasTurning_;
    std::vector<Node*> wildOverlays_;
    std::vector<Node*> overlayOfReel_;
    std::vector<Text*> jackpotTexts_;
    std::vector<Node*> jackpotPanels_;
    std::vector<Button*> holdButtons_;
    std::vector<Button*> lineButtons_;
    std::unique_ptr<MiniGameProgressBar> superBox_;
    std::unique_ptr<AutoSpinSelector> autoSpins_;
    std::unique_ptr<MachineMenus> menus_;
    Node* reelsLayer_ = nullptr;
    Node* linesLayer_ = nullptr;
    Node* fxLayer_ = nullptr;
    Node* messageBox_ = nullptr;
    Text* messageText_ = nullptr;
    UICoinDirector* coins_ = nullptr;
    UILevelDirector* level_ = nullptr;
    struct PanelTexts {
        Text* bet = nullptr;
        Text* lines = nullptr;
        Text* total = nullptr;
        Text* win = nullptr;
        Text* info = nullptr;
        Text* spin = nullptr;
        Text* freeSpins = nullptr;
        Text* autoLabel = nullptr;
        Text* infoText = nullptr;
        Text* winPlus = nullptr;
        ItemText* addWild = nullptr;
        Node* freeGroup = nullptr;
        Button* spinButton = nullptr;
        Button* autoButton = nullptr;
        Button* infoButton = nullptr;
        std::vector<Button*> others;
    } panel_;
    std::function<void()> landed_;
    std::string message_;
    int winCoinFx_ = 0;
    bool left_ = false;
    bool built_ = false;
    AudioChannel* reelScroll_ = nullptr;
    // The info screen this screen opened, closed when the player leaves the machine.
    NodeHandle info_;
    Owner messageOwner_;
    Owner selectionOwner_;
    Owner owner_;
};

// Registers the scene "Game" (the machine picked last with selectMachine) and the widget types the
// machine template uses. `toLobby` brings the lobby back when the player leaves a machine.
void registerMachineScenes(std::function<void()> toLobby, std::function<SpinServices()> services);
void selectMachine(const std::string& file);
[[nodiscard]] const std::string& selectedMachine();

}  // namespace slots
