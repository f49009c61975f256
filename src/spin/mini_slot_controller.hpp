#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/owner.hpp"
#include "platform/core/random.hpp"
#include "platform/core/tweens.hpp"
#include "platform/scene/node.hpp"
#include "slot/signal.hpp"

namespace slots {

class ItemNode;
class MachineScreen;
class Text;
struct Machine;

// A picture that flies from where it sits to a reward icon; hidden between flights.
class MiniSlotFlyingSymbol {
  public:
    MiniSlotFlyingSymbol(Node& node, float targetScale);

    void fly(Node& icon, double seconds, std::function<void()> arrived);

    [[nodiscard]] Node& node() const { return node_; }

  private:
    Node& node_;
    float targetScale_;
    Vec2 initScale_;
    Vec2 initPosition_;
    Owner owner_;
};

// The lever beside the mini slot's reels: pulled down and back on every spin.
class MiniSlotMachineHandle {
  public:
    static constexpr double kPull = 0.3;

    MiniSlotMachineHandle(Node& node, Vec2 pulledPosition, float pulledRotation);

    void pull();

    [[nodiscard]] Node& node() const { return node_; }

  private:
    Node& node_;
    Vec2 pulledPosition_;
    float pulledRotation_;
    Vec2 initPosition_;
    float initRotation_;
    TweenHandle move_;
    TweenHandle turn_;
    Owner owner_;
};

// What the lucky spin does outside itself; the defaults are the game's, tests replace them.
struct MiniSlotHooks {
    // Leaves the scene for `scene`.
    std::function<void(const std::string& scene)> leaveTo;
};

// The lucky spin: a small machine the player spins for free a few times a day, at a bet of its own
// that the player cannot change. Every other spin is steered to a win: each spin, with even odds,
// every reel stops on one symbol. What the visit wins (coins, scratch cards, plinko balls, stamps) is
// counted up beside the reels. The mini machine pays its coin wins itself as they happen, so leaving
// only refreshes the balance widgets.
class MiniSlotController : public Node {
  public:
    static constexpr const char* kMachine = "lucky_spin";
    static constexpr const char* kTemplate = "LuckySpin";
    static constexpr const char* kSpinLeftFormat = "Spin left: {0}";
    static constexpr const char* kRewardFormat = "x{0}";
    static constexpr double kCoinCount = 1.5;
    static constexpr double kFlyWait = 1.5;
    static constexpr double kFly = 0.5;
    static constexpr double kTutorialDelay = 0.5;
    static constexpr int kScratchReward = 3;
    static constexpr int kPlinkoReward = 3;
    static constexpr int kStampReward = 5;

    // The scene the player returns to; the lucky-spin buttons set it before the scene changes.
    static inline std::string previousScene;

    explicit MiniSlotController(MiniSlotHooks hooks = {});
    ~MiniSlotController() override;
    MiniSlotController(const MiniSlotController&) = delete;
    MiniSlotController& operator=(const MiniSlotController&) = delete;

    [[nodiscard]] bool ready() const { return built_; }

    void onClickButtonSpin();
    void onClickButtonLobby();
    void onWinScratch();
    void onWinPlinko();
    void onWinStamp();
    void onWinCoins(std::int64_t coins);
    void markWonPrize(int index);

    // The next spin's stops: with even odds every reel is forced onto one randomly chosen symbol
    // (the same on all reels), otherwise none is forced.
    [[nodiscard]] static std::optional<std::vector<int>> arrangeSpin(const Machine& machine, Random& random);

    [[nodiscard]] MachineScreen* machineScreen() const { return screen_; }
    [[nodiscard]] std::int64_t winCoinCount() const { return winCoinCount_; }
    [[nodiscard]] int winScratchCount() const { return winScratchCount_; }
    [[nodiscard]] int winPlinkoCount() const { return winPlinkoCount_; }
    [[nodiscard]] int winStampCount() const { return winStampCount_; }
    [[nodiscard]] Text* textSpinLeft() const { return textSpinLeft_; }
    [[nodiscard]] Text* coinText() const { return coinText_; }
    [[nodiscard]] Text* rewardText(int reward) const;
    [[nodiscard]] ItemNode* nodeButtonSpinOutSpin() const { return spinOrOut_; }
    [[nodiscard]] Node* fxMarkPrize() const { return fxMark_; }
    // The stops the next spin is steered to, or none when it is a free draw.
    [[nodiscard]] const std::optional<std::vector<int>>& arrangement() const { return arrangement_; }

    void update(float dt) override;

  private:
    void start();
    void arrangeNextSpin();
    void keyWin(int& counter, int amount, int icon);
    void flySymbols(Node& icon, std::function<void()> onComplete);
    void finishVisit();

    MiniSlotHooks hooks_;
    MachineScreen* screen_ = nullptr;
    std::int64_t winCoinCount_ = 0;
    int winScratchCount_ = 0;
    int winPlinkoCount_ = 0;
    int winStampCount_ = 0;
    Text* textSpinLeft_ = nullptr;
    Text* coinText_ = nullptr;
    std::vector<Node*> icons_;
    std::vector<Text*> rewardTexts_;
    ItemNode* spinOrOut_ = nullptr;
    std::vector<Node*> listPrizePoint_;
    Node* fxMark_ = nullptr;
    std::vector<std::unique_ptr<MiniSlotFlyingSymbol>> listFlyingSymbol_;
    std::unique_ptr<MiniSlotMachineHandle> machineHandle_;
    std::optional<std::vector<int>> arrangement_;
    Signal<const std::string&, int>::Id coinLink_ = 0;
    Signal<>::Id spinLink_ = 0;
    Signal<bool>::Id spinEndLink_ = 0;
    bool listening_ = false;
    bool built_ = false;
    bool started_ = false;
    bool finished_ = false;
    TweenHandle coinCount_;
    Owner owner_;
};

// Registers the scene "LuckySpin".
void registerLuckySpinScene();

}  // namespace slots
