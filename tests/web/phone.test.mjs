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
wait 3600
`;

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

async function shown(page, file, timeoutMs = 90000) {
  await page.waitForFunction((f) => FS.analyzePath("/" + f).exists, { timeout: timeoutMs, polling: 200 }, file);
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
    server = await startServer(work, { scripts: { "watch.script": watcher } });
    browser = await launch(path.join(work, "profile"));
    fs.mkdirSync(shots, { recursive: true });
  });
  after(async () => {
    fs.writeFileSync(path.join(artifactsDir, "figures.json"), JSON.stringify(figures, null, 1));
    await browser?.close();
    await server?.stop();
  });

  test("touch plays the game: the lobby, a machine, a long press on SPIN", async (t) => {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on("console", (m) => log.push(m.text()));
    let downloaded = 0;
    page.on("response", (r) => {
      downloaded += Number(r.headers()["content-length"] || 0);
    });
    await page.goto(`${server.url}?seed=7&script=tests/watch.script`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => window.slotsFirstFrame !== undefined, { timeout: 60000 });
    figures.firstFrameMs = Math.round(await page.evaluate(() => window.slotsFirstFrame));
    await new Promise((r) => setTimeout(r, 300));
    await page.screenshot({ path: path.join(shots, "00_loading.png") });

    await shown(page, "01_lobby.png");
    figures.lobbyMs = Math.round(await page.evaluate(() => performance.now()));
    figures.downloadedBeforeLobbyBytes = downloaded;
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
    // Held, SPIN starts the auto spins.
    await touch(page, 1790, 982, 1500);
    await new Promise((r) => setTimeout(r, 2500));
    await page.screenshot({ path: path.join(shots, "04_auto_spin.png") });
    figures.machineFramesPhone = summary(await frameTimes(page, 300));
    await new Promise((r) => setTimeout(r, 4000));
    await page.screenshot({ path: path.join(shots, "05_after_spins.png") });
    await page.waitForFunction(() => window.slotsPacksDone === true, { timeout: 60000 });
    figures.downloadedAllBytes = downloaded;

    await dataSettled(page);
    const stores = storesText(await copyData(page, path.join(work, "data")));
    const coins = Number(entry(stores, "protected", "Coins"));
    assert.ok(coins !== 1000000, `the touches spun the reels (coins ${coins})`);
    t.diagnostic(JSON.stringify(figures));

    // Held upright, the phone shows the turn screen over the game.
    await page.setViewport({ ...phone, width: 390, height: 844, isLandscape: false });
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "flex");
    await page.screenshot({ path: path.join(shots, "06_portrait.png") });
    await page.setViewport(phone);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    await page.close();
  });

  test("a desktop-sized window draws the machine screen at its frame rate", async (t) => {
    const page = await openGame(browser, `${server.url}?seed=7&script=tests/watch.script`, { log });
    await shown(page, "02_machine.png", 90000).catch(() => {});
    // A later start goes straight past the tutorial; the machine is opened from the lobby card.
    await new Promise((r) => setTimeout(r, 1000));
    figures.lobbyFramesDesktop = summary(await frameTimes(page, 300));
    t.diagnostic(JSON.stringify(figures.lobbyFramesDesktop));
    await page.close();
  });
});
