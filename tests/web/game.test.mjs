// The browser build played in headless Chromium against its own redeem-devserver, which serves the
// page and the reward API on one loopback origin: a newcomer's first session through the scripted
// driver, a reload that keeps the balances, a cash-out the server records, the same run on the
// desktop build giving the same stores, and a phone's touch screen. Screens are kept under
// SLOTS_WEB_ARTIFACTS.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import {
  artifactsDir, copyData, dataSettled, desktopBin, entry, freshDir, keepScreenshots, launch, openGame,
  scriptEnd, sourceDir, startServer, storesText,
} from "./harness.mjs";

const lobby = "lobby_scene/lobby";
const machine = "machine_screen/machine";
const spin = `${machine}/panel/spin_slot/spin`;
const popups = "CanvasGlobal/popups";
const card = `${popups}/PopupCardReward/root/window`;
const clock = "2026-03-10T10:00:00";

// One spin and what it may bring, each tapped only when it shows.
const spinOnce = `tapif ad_overlay/close 0.5
tapif ${spin} 2
wait 4
tapif ${popups}/PopupBigWin/root/background 1
tapif ${popups}/PopupMegaWin/root/background 0
tapif ${popups}/PopupSuperWin/root/background 0
wait 2.5
tapif ${card}/button_collect 1
tapif ${card}/button_close 4
wait 1.5
tapif ${popups}/PopupRating/window/close 0
tapif ad_overlay/close 1
wait 1
`;

// A newcomer's first session: the first loading screen, the lobby's tutorial, the first machine and
// its guide, the first spin's win with its celebration and cash card, more spins, back to the lobby
// and the daily wheel.
const firstSession = `wait 0.5
screenshot 01_loading.png
wait 4.3
expect LoadingScene/loading/status Loading...
waitfor ${lobby}/tutorial_area/TutorialLobbyRdm/content/step_0 3
wait 1.2
screenshot 02_lobby_tutorial.png
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
waitfor ${spin} 10
wait 1.5
screenshot 03_machine_guide.png
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
wait 1
tap 960 540
wait 1
screenshot 04_first_machine.png
tap ${spin}
wait 8
screenshot 05_win_line_tutorial.png
tap 960 540
wait 1.5
screenshot 06_big_win.png
wait 1
tap ${popups}/PopupBigWin/root/background
waitfor ${card}/button_collect_ad 10
wait 1
screenshot 07_cash_card.png
tap ${card}/button_collect_ad
wait 16
tap ad_overlay/close
waitfor ${card}/button_collect 10
wait 1
tap ${card}/button_collect
waitfor ${popups}/TutoriaFreePP/window/button 10
wait 1
tap ${popups}/TutoriaFreePP/window/button
waitfor ${popups}/PopupRedeem24h/root/window/button_close 10
wait 1
screenshot 08_cash_out_24h.png
tap ${popups}/PopupRedeem24h/root/window/button_close
wait 1.5
${spinOnce.repeat(4)}tapif ad_overlay/close 8
wait 1
screenshot 09_after_spins.png
tap ${machine}/top_bar/back
waitfor ${lobby}/meta/wheel 10
wait 2
screenshot 10_lobby_again.png
tap ${lobby}/meta/wheel
waitfor ${popups}/PopupWheelBonus/root/window/spin/positive 5
wait 2.6
screenshot 11_wheel.png
tap ${popups}/PopupWheelBonus/root/window/spin/positive
wait 10
screenshot 12_wheel_landed.png
tapif ${card}/button_collect 1
tapif ${card}/button_collect_ad 0.5
wait 16
tapif ad_overlay/close 1
wait 3
tapif ad_overlay/close 8
tapif ${card}/button_collect 5
wait 2.5
screenshot 12b_wheel_done.png
tapif ${popups}/PopupWheelBonus/root/window/button_close 10
wait 1
screenshot 12c_wheel_closed.png
wait 2
tapif ad_overlay/close 1
tapif ${popups}/PopupCoinReward/root/background 2
wait 2.5
screenshot 13_lobby_end.png
`;

// A later start: the loading screen, then the lobby as it was left.
const laterStart = `wait 5
waitfor ${lobby}/meta/wheel 10
wait 1
screenshot 01_lobby_after_reload.png
`;

// The stores without the server's times, and the local time the missions started (when the
// server's first answer came in): those follow the network's real time, not the script's.
const ownTimes = (text) =>
  text.split("\n").filter((l) => !/^protected (\S+_stime|date_start_3daymission) /.test(l)).join("\n");

const shots = (name) => path.join(artifactsDir, name);
const gameUrl = (server, script, extra = "") =>
  `${server.url}?seed=7&virtual-time&clock=${clock}&script=tests/${script}${extra}`;

describe("the game in a browser", { concurrency: false }, () => {
  let work;
  let server;
  let browser;
  const log = [];

  before(async () => {
    fs.rmSync(artifactsDir, { recursive: true, force: true });
    work = freshDir("game");
    server = await startServer(work, { scripts: { "first.script": firstSession, "later.script": laterStart } });
    browser = await launch(path.join(work, "profile"));
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    if (process.exitCode) console.log(log.slice(-80).join("\n"));
  });

  let webStores;
  test("a newcomer's first session plays through", async () => {
    const page = await openGame(browser, gameUrl(server, "first.script"), { log });
    const status = await scriptEnd(page, 600000);
    const names = await keepScreenshots(page, shots("first-session"));
    assert.equal(status, 0, "every step of the script passed");
    assert.ok(names.includes("13_lobby_end.png"), `screens: ${names}`);
    await dataSettled(page);
    webStores = storesText(await copyData(page, path.join(work, "web-data")));
    const coins = Number(entry(webStores, "protected", "Coins"));
    assert.ok(coins > 0 && coins !== 1000000, `coins moved: ${coins}`);
    await page.close();
  });

  test("a reload keeps coins, level and progress", async () => {
    const page = await openGame(browser, gameUrl(server, "later.script"), { log });
    const status = await scriptEnd(page, 120000);
    await keepScreenshots(page, shots("reload"));
    assert.equal(status, 0);
    await dataSettled(page);
    const again = storesText(await copyData(page, path.join(work, "web-data-2")));
    for (const key of ["Coins", "user_xp"]) {
      assert.equal(entry(again, "protected", key), entry(webStores, "protected", key), key);
    }
    assert.equal(ownTimes(again), ownTimes(webStores), "the stores hold what they held");
    await page.close();
  });

  test("the same seed and script give the same stores on the desktop", async (t) => {
    if (!fs.existsSync(desktopBin)) return t.skip(`no desktop build at ${desktopBin}`);
    const desk = freshDir("desktop");
    const deskServer = await startServer(desk);
    try {
      fs.writeFileSync(path.join(desk, "first.script"), firstSession);
      execFileSync(desktopBin, ["--headless", "--virtual-time", "--seed", "7", "--clock", clock,
                                "--data-dir", path.join(desk, "data"), "--script", path.join(desk, "first.script")],
                   { cwd: desk, env: { ...process.env, SLOTS_REDEEM_BASE_URL: deskServer.url.replace(/\/$/, "") },
                     stdio: "pipe", timeout: 600000 });
    } finally {
      await deskServer.stop();
    }
    assert.equal(ownTimes(storesText(path.join(desk, "data"))), ownTimes(webStores));
  });
});

// The cash-out of an Amazon gift card: the machine's gift boxes pay at once, the player enters an
// account and submits, and the serving reward server records the request.
describe("a cash-out in the browser", () => {
  test("reaches the serving reward server", async () => {
    const config = JSON.parse(fs.readFileSync(path.join(sourceDir, "assets/redeem/config.json"), "utf8"));
    const currency = (name) => config.data.mulit_currency.find((c) => c.currency === name);
    currency("Amazon").item_configs[0] = { item_name: "Amazon 5", value: "5",
      item_conditions: [{ name: "show_ad_number", param: "3", op: "ge" }] };
    for (const [name, event, amount] of [["PayPal", "CountPP", "1"], ["Amazon", "CountAM", "5"]]) {
      const c = currency(name);
      c.pop_rules = c.pop_rules.filter((r) => r.event !== event).concat([{ name: "event_with_rate",
        pick_condition: "direct", param: "100", event, coin_rule_name: "fixed_coin", coin_num: amount }]);
    }
    const account = "gift.card@example.com";
    const list = `${popups}/PopupCashOut/root/window`;
    const row = `${list}/list/content/item_cash_out0`;
    const entryPopup = `${popups}/PopupInputEmail/root/window`;
    const giftBox = (box) => `waitfor ${machine}/gift_box_slot/${box} 5
tap ${machine}/gift_box_slot/${box}
waitfor ${card}/button_collect 5
wait 1.6
tap ${card}/button_collect
wait 2.5
`;
    const script = `waitfor ${lobby}/top_bar/currency_rdm/positive/am 20
waitfor ${lobby}/tutorial_area/TutorialLobbyRdm/content/step_0/skip 5
tap ${lobby}/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor ${machine}/cash_rdm/positive/am 10
wait 2
${"tap 960 52\nwait 1\n".repeat(5)}${giftBox("gift_box_pp")}${giftBox("gift_box_am")}expect ${machine}/cash_rdm/positive/am/value $5.00
tap ${machine}/cash_rdm/positive/am/button_cash_out
waitfor ${row}/status_redeem/button_redeem 5
wait 1
tap ${row}/status_redeem/button_redeem
waitfor ${entryPopup}/input_email 5
wait 0.8
tap ${entryPopup}/input_email
type ${account}
tap ${entryPopup}/input_confirm_email
type ${account}
wait 0.2
screenshot 01_account.png
tap ${entryPopup}/button_go
waitfor ${row}/status_delivery 10
wait 2
screenshot 02_delivery.png
wait 3
`;
    const work = freshDir("cash");
    const server = await startServer(work, { scripts: { "cash.script": script }, config });
    const browser = await launch(path.join(work, "profile"));
    const log = [];
    try {
      const page = await openGame(browser, gameUrl(server, "cash.script", "&ads-fill=always&ads-auto-close&ads-load-seconds=0.5"), { log });
      const status = await scriptEnd(page, 300000);
      await keepScreenshots(page, shots("cash-out"));
      if (process.env.SLOTS_WEB_DEBUG) console.log(await page.evaluate(() => FS.readFile("/data/debug.log", { encoding: "utf8" })));
      assert.equal(status, 0, log.slice(-30).join("\n"));
    } finally {
      await browser.close();
      await server.stop();
    }
    const recorded = execFileSync("sqlite3", [server.db, "SELECT currency, item_name, account FROM cashouts"],
                                  { encoding: "utf8" }).trim();
    assert.equal(recorded, `Amazon|Amazon 5|${account}`);
  });
});
