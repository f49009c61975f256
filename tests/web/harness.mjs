// What the browser tests share: a reward server of their own serving a copy of the site, a fresh
// headless Chromium (Debian's, never a downloaded one), and the game's files read back out of the
// page. Every test names its own ports and folders.
//
// The environment names the builds (scripts/web/test sets it):
//   SLOTS_WEB_SITE       the web build's site folder
//   SLOTS_DEVSERVER      the redeem-devserver binary
//   SLOTS_DESKTOP        the desktop game, for the same run played on both
//   SLOTS_WEB_ARTIFACTS  where screenshots are kept
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const siteDir = process.env.SLOTS_WEB_SITE || path.join(sourceDir, "build/web/site");
export const devserverBin =
  process.env.SLOTS_DEVSERVER || path.join(sourceDir, "build/dev/apps/redeem-devserver/redeem-devserver");
export const desktopBin = process.env.SLOTS_DESKTOP || path.join(sourceDir, "build/dev/apps/slots/slots");
export const artifactsDir = process.env.SLOTS_WEB_ARTIFACTS || path.join(sourceDir, "build/web/test-artifacts");

export function freshDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `slots-web-${name}-`));
}

// The reward server on a free loopback port, serving a copy of the site with the test's scripts in
// site/tests/. `config` replaces the reward configuration.
export async function startServer(work, { scripts = {}, config } = {}) {
  const site = path.join(work, "site");
  fs.cpSync(siteDir, site, { recursive: true });
  fs.mkdirSync(path.join(site, "tests"), { recursive: true });
  for (const [name, text] of Object.entries(scripts)) fs.writeFileSync(path.join(site, "tests", name), text);
  const args = ["--port", "0", "--quiet", "--site", site, "--db", path.join(work, "cashouts.db"),
                "--settings", path.join(sourceDir, "assets/settings.json")];
  if (config) {
    const file = path.join(work, "reward_config.json");
    fs.writeFileSync(file, JSON.stringify(config));
    args.push("--config", file);
  }
  const child = spawn(devserverBin, args, { stdio: ["ignore", "pipe", "inherit"] });
  const line = await new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.once("line", resolve);
    child.once("exit", (code) => reject(new Error(`redeem-devserver ended with ${code}`)));
  });
  const match = /^listening on 127\.0\.0\.1:(\d+)$/.exec(line);
  if (!match) throw new Error(`redeem-devserver said "${line}"`);
  return {
    url: `http://127.0.0.1:${match[1]}/`,
    site,
    db: path.join(work, "cashouts.db"),
    stop: () =>
      new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once("exit", resolve);
        child.kill("SIGTERM");
      }),
  };
}

function findChromium() {
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error("Debian's chromium is not on PATH (scripts/web/bootstrap installs it)");
}

// A headless Chromium with a profile folder of its own: the same folder again is the same browser
// after a restart, IndexedDB and all.
export async function launch(profileDir) {
  const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--autoplay-policy=no-user-gesture-required", "--use-gl=angle", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", `--user-data-dir=${profileDir}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), args, headless: true, protocolTimeout: 600000 });
}

// Opens the game; its console goes to `log` (an array) so a failure can show what the game said.
export async function openGame(browser, url, { viewport = { width: 1280, height: 720 }, log = [] } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push(`page error: ${e.message}`));
  await page.goto(url, { waitUntil: "domcontentloaded" });
  return page;
}

// Waits until a scripted run ends; its exit status (0: every step passed).
export async function scriptEnd(page, timeoutMs) {
  await page.waitForFunction(() => window.slotsExit !== undefined, { timeout: timeoutMs, polling: 250 });
  return page.evaluate(() => window.slotsExit);
}

// Waits until every save is in IndexedDB.
export async function dataSettled(page) {
  await page.waitForFunction(() => window.Module && Module.slotsDataSettled && Module.slotsDataSettled(),
                             { timeout: 30000, polling: 100 });
}

// The files the run wrote into the page's file system (its screenshots), copied to `dir`.
export async function keepScreenshots(page, dir, prefix = "") {
  fs.mkdirSync(dir, { recursive: true });
  const shots = await page.evaluate(() =>
    FS.readdir("/").filter((n) => n.endsWith(".png")).map((n) => [n, Array.from(FS.readFile("/" + n))]));
  for (const [name, bytes] of shots) fs.writeFileSync(path.join(dir, prefix + name), Buffer.from(bytes));
  return shots.map(([name]) => name);
}

// A file of the player's data folder in the page, written to `file`.
export async function copyDataFile(page, name, file) {
  const bytes = await page.evaluate((n) => Array.from(FS.readFile("/data/" + n)), name);
  fs.writeFileSync(file, Buffer.from(bytes));
}

// The stores as text, one "store key type value" a line, without what every start rewrites itself
// (as the desktop's end-to-end runs compare them).
const rewrittenAtStart =
  /^(prefs|protected) (sessions|or_online_time|RDM_open_times|RDM_all_keys|last_server_timestamp|last_requested_stime_local_time) /;
export function storesText(dataDir) {
  let out = "";
  for (const store of ["prefs", "protected"]) {
    out += execFileSync("sqlite3", ["-separator", " ", path.join(dataDir, `${store}.db`),
      `SELECT '${store}', key, type, quote(value) FROM entries ORDER BY key, type`], { encoding: "utf8" });
  }
  return out.split("\n").filter((l) => l && !rewrittenAtStart.test(l)).join("\n");
}

// One entry of a store dump ("protected Coins long 1000000" -> "1000000").
export function entry(stores, store, key) {
  const line = stores.split("\n").find((l) => l.startsWith(`${store} ${key} `));
  return line ? line.split(" ").slice(3).join(" ") : undefined;
}

// The page's data folder copied out into `dir`, the stores among it.
export async function copyData(page, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const names = await page.evaluate(() => FS.readdir("/data").filter((n) => !n.startsWith(".")));
  for (const name of names) {
    const isFile = await page.evaluate((n) => FS.isFile(FS.stat("/data/" + n).mode), name);
    if (isFile) await copyDataFile(page, name, path.join(dir, name));
  }
  return dir;
}
