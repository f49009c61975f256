// A phone's browser: 844x390 landscape at pixel ratio 3 with a touch screen, the game on its real
// clock, every step a real touch. A watching script (waits and screenshots only) tells the test when
// a screen is up; the touches come from the touch screen. Screens of each step are kept, and the
// start-up, download and frame figures are written to figures.json beside them.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import {
  artifactsDir, copyData, dataSettled, entry, freshDir, launch, openGame, startServer, storesText,
} from "./harness.mjs";

const lobby = "lobby_scene/lobby";
const machine = "machine_screen/machine";
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const shots = path.join(artifactsDir, "phone");

const watcher = `waitfor ${lobby}/tutorial_area/TutorialLobbyRdm/content/step_0/skip 60
wait 1
screenshot 01_lobby.png
waitfor ${machine}/panel/spin_slot/spin 60
wait 2
screenshot 02_machine.png
waitfor ${lobby}/machine_1/state/positive/play 600
wait 1
screenshot 03_back_in_lobby.png
waitfor ${machine}/panel/spin_slot/spin 600
wait 2
screenshot 04_machine_again.png
wait 3600
`;

// The first machine from the lobby (past the tutorials, when they show), then spin after spin.
const machineSpins = `waitfor ${lobby}/machine_1/state/positive/play 60
wait 1
tapif ${lobby}/tutorial_area/TutorialLobbyRdm/content/step_0/skip 4
tapif ${lobby}/machine_1/state/positive/play 2
waitfor ${machine}/panel/spin_slot/spin 30
wait 2
${"tap 960 52\nwait 1\n".repeat(5)}tap ${machine}/panel/spin_slot/spin
wait 0.5
screenshot 03_machine_spinning.png
${`wait 3\ntapif ${machine}/panel/spin_slot/spin 1\n`.repeat(40)}`;

// Where a design point (1920x1080) lands on the page: the canvas fills the page and the game's
// picture is letter-boxed in it.
function onPage(viewport, x, y) {
  const scale = Math.min(viewport.width / 1920, viewport.height / 1080);
  return { x: (viewport.width - 1920 * scale) / 2 + x * scale, y: (viewport.height - 1080 * scale) / 2 + y * scale };
}

async function touch(page, x, y, holdMs = 60) {
  const at = onPage(phone, x, y);
  await page.touchscreen.touchStart(at.x, at.y);
  await new Promise((r) => setTimeout(r, holdMs));
  await page.touchscreen.touchEnd();
}

// Waits until the watching script saved `file`; fails at once when the script ended instead.
async function shown(page, file, timeoutMs = 90000) {
  await page.waitForFunction((f) => window.slotsExit !== undefined || (window.FS !== undefined && FS.analyzePath("/" + f).exists),
                             { timeout: timeoutMs, polling: 200 }, file);
  const ended = await page.evaluate(() => window.slotsExit);
  if (ended !== undefined) throw new Error(`the script ended (status ${ended}) before ${file}`);
}

// The page's frame intervals over `count` animation frames, in milliseconds.
async function frameTimes(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (times.length < n) requestAnimationFrame(step);
      else resolve(times.slice(1));
    };
    requestAnimationFrame(step);
  }), count + 1);
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
  return { frames: times.length, medianMs: +at(50).toFixed(1), p95Ms: +at(95).toFixed(1), worstMs: +at(100).toFixed(1) };
}

describe("the game on a phone's browser", { concurrency: false }, () => {
  let work;
  let server;
  let browser;
  const log = [];
  const figures = {};
  before(async () => {
    work = freshDir("phone");
    server = await startServer(work, { scripts: { "watch.script": watcher, "machine.script": machineSpins } });
    browser = await launch(path.join(work, "profile"));
    fs.mkdirSync(shots, { recursive: true });
  });
  after(async () => {
    fs.writeFileSync(path.join(artifactsDir, "figures.json"), JSON.stringify(figures, null, 1));
    if (process.exitCode) console.log(log.filter((l) => !l.includes("GL Driver")).slice(-40).join("\n"));
    await browser?.close();
    await server?.stop();
  });

  test("touch plays the game: the lobby, a machine, back, a long press on SPIN", async (t) => {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on("console", (m) => log.push(m.text()));
    await page.goto(`${server.url}?seed=7&script=tests/watch.script`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.slotsFirstFrame !== undefined, { timeout: 60000 });
    await new Promise((r) => setTimeout(r, 300));
    await page.screenshot({ path: path.join(shots, "00_loading.png") });

    await shown(page, "01_lobby.png");
    await page.screenshot({ path: path.join(shots, "01_lobby.png") });
    // The tutorial's skip opens the first machine.
    await touch(page, 1780, 63);
    await shown(page, "02_machine.png", 30000);
    await page.screenshot({ path: path.join(shots, "02_machine.png") });
    for (let i = 0; i < 5; i++) {
      await touch(page, 960, 52);
      await new Promise((r) => setTimeout(r, 1000));
    }
    await page.screenshot({ path: path.join(shots, "03_machine_guide_done.png") });
    // The browser's back is the game's back key: the machine goes back to the lobby.
    await page.evaluate(() => history.back());
    await shown(page, "03_back_in_lobby.png", 30000);
    await page.screenshot({ path: path.join(shots, "04_back_in_lobby.png") });
    await touch(page, 399, 834);
    await shown(page, "04_machine_again.png", 30000);
    // Held, SPIN starts the auto spins.
    await touch(page, 1790, 982, 1500);
    await new Promise((r) => setTimeout(r, 2500));
    await page.screenshot({ path: path.join(shots, "05_auto_spin.png") });
    figures.machineFramesPhone = summary(await frameTimes(page, 300));
    await new Promise((r) => setTimeout(r, 4000));
    await page.screenshot({ path: path.join(shots, "06_after_spins.png") });

    await dataSettled(page);
    const stores = storesText(await copyData(page, path.join(work, "data")));
    const coins = Number(entry(stores, "protected", "Coins"));
    assert.ok(coins !== 1000000, `the touches spun the reels (coins ${coins})`);
    t.diagnostic(JSON.stringify(figures));

    // Held upright, the phone shows the turn screen over the game.
    await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "flex");
    await page.screenshot({ path: path.join(shots, "07_portrait.png") });
    await page.setViewport(phone);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    await page.close();
  });

  test("start-up without a script: the first frame, then the lobby's packs, then the lobby", async (t) => {
    const profile = freshDir("startup-profile");
    const fresh = await launch(profile);
    try {
      const page = await openGame(fresh, server.url, { log });
      await page.waitForFunction(() => window.slotsFirstFrame !== undefined, { timeout: 60000 });
      await page.waitForFunction(() => Module.slotsPage.startPacksIn !== undefined, { timeout: 120000 });
      const at = await page.evaluate(() => ({
        firstFrame: window.slotsFirstFrame, bytes: window.slotsBytesBeforeFirstFrame,
        startPacks: Module.slotsPage.startPacksIn,
      }));
      figures.firstFrameMs = Math.round(at.firstFrame);
      figures.bytesBeforeFirstFrame = at.bytes;
      figures.lobbyPacksInMs = Math.round(at.startPacks);
      // A first start shows the loading screen for 5 s; the lobby opens once that and its packs are
      // in, and fades in over half a second.
      figures.lobbyExpectedMs = Math.round(Math.max(at.firstFrame + 5000, at.startPacks) + 600);
      const wait = figures.lobbyExpectedMs + 400 - (await page.evaluate(() => performance.now()));
      if (wait > 0) await new Promise((r) => setTimeout(r, wait));
      await page.screenshot({ path: path.join(shots, "10_lobby_streamed.png") });
      await page.waitForFunction(() => window.slotsPacksDone === true, { timeout: 120000 });
      figures.bytesAll = await page.evaluate(() => window.slotsTransferred());
      assert.ok(figures.bytesBeforeFirstFrame < figures.bytesAll / 2,
                `less than half the download before the first frame (${figures.bytesBeforeFirstFrame} of ${figures.bytesAll})`);
      t.diagnostic(JSON.stringify(figures));
    } finally {
      await fresh.close();
    }
  });

  test("a desktop-sized window draws the machine screen at its frame rate", async (t) => {
    const page = await openGame(browser, `${server.url}?seed=7&script=tests/machine.script`, { log });
    await shown(page, "03_machine_spinning.png", 90000);
    figures.machineFramesDesktop = summary(await frameTimes(page, 300));
    t.diagnostic(JSON.stringify(figures.machineFramesDesktop));
    await page.screenshot({ path: path.join(shots, "11_desktop_machine.png") });
    await page.close();
  });
});
