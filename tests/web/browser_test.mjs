// The browser build in headless Chromium at a phone's size, driven by touch through the
// DevTools protocol (spoken over Chromium's --remote-debugging-pipe: no packages needed).
// Usage: node browser_test.mjs <site folder> [--screenshots <dir>]
// Checks: the page starts, reaches the main menu and a tap on play reaches the carousel; in a scripted
// bout, a thumb on the joystick and another on the punch button lower the opponent's health;
// a settled menu's frames allocate nothing in the page; the autoplay bot plays a bout, whose
// frames allocate nothing in the page once it is under way; the saved coins survive a reload; a
// damaged save starts fresh with one console line.
// Times (start-up, frame pacing) are printed as "measure:" lines, not judged: they depend on
// the machine's load.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, launch, open, phone, startServer, state, waitFor } from './devtools.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
const shotsAt = process.argv.indexOf('--screenshots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : null;
if (shots) fs.mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

if (!chromium) {
  console.log('SKIP browser test: no chromium on PATH (scripts/install-deps.sh installs it)');
  process.exit(0);
}
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.log(`FAIL no browser build at ${site} (run scripts/web.sh build)`);
  process.exit(1);
}

const { server, port } = await startServer(site);
const base = `http://127.0.0.1:${port}/`;
const browser = launch();
try {
  // 1. Start-up: the first scene within 3 s, then the main menu where the build has one.
  {
    const log = [];
    const started = Date.now();
    const page = await open(browser, base + '?data-dir=start', log);
    const first = await waitFor(page, (s) => s.frames > 0, 10000);
    const ms = Date.now() - started;
    check(first !== null, `the page starts and shows the start-up scene ("${first?.scene}")`);
    console.log(`measure: page load to first frame ${ms} ms`);
    check(log.some((l) => /WebGL 2/.test(l)), 'runs on WebGL 2: ' + (log.find((l) => /PAGE:/.test(l)) ?? '?'));
    const tap = async (at) => {
      const p = { x: at[0], y: at[1], id: 1 };
      await page.touch('touchStart', [p]);
      await new Promise((r) => setTimeout(r, 80));
      await page.touch('touchEnd', []);
    };
    if (first?.hasMainMenu) {
      // A fresh save shows the privacy notice first; agreeing starts the splash.
      const notice = await waitFor(page, (s) => s.agree[0] >= 0 || s.scene === 'MainMenu', 5000);
      if (notice && notice.agree[0] >= 0) {
        await tap(notice.agree);
        // The first tap is a user gesture: the page takes the whole screen with it.
        const full = await page.evaluate(`new Promise((done) => {
          const end = performance.now() + 3000;
          const poll = () => document.fullscreenElement || performance.now() > end
            ? done(document.fullscreenElement !== null) : setTimeout(poll, 20);
          poll();
        })`);
        check(full, 'the first tap goes full screen');
      }
      const menu = await waitFor(page, (s) => s.scene === 'MainMenu' && s.play[0] >= 0, 20000);
      check(menu !== null, 'reaches the main menu');
      console.log(`measure: page load to main menu ${Date.now() - started} ms (privacy notice and splash included)`);
      if (menu) {
        // Once the menu has settled in, its frames allocate nothing in the page's part of the
        // work (drawing, sound, the loop).
        const settled = await waitFor(page, (s) => s.frames > menu.frames + 60, 10000);
        const later = settled && await waitFor(page, (s) => s.frames >= settled.frames + 120, 20000);
        check(later && later.pageAllocations === settled.pageAllocations,
              `a settled menu's frames allocate nothing in the page (${later ? later.pageAllocations - settled.pageAllocations : '?'} ` +
              `in ${later ? later.frames - settled.frames : '?'} frames)`);
        if (shots) await page.screenshot(path.join(shots, 'web-menu.png'));
        // Where the button is once the menu has settled, not where it was on its first frame.
        await tap((later || settled || menu).play);
        const carousel = await waitFor(page, (s) => s.scene === 'Character Selection', 10000);
        check(carousel !== null, 'a tap on play reaches the carousel');
        if (carousel && shots) {
          await waitFor(page, (s) => s.frames > carousel.frames + 60, 5000);
          await page.screenshot(path.join(shots, 'web-carousel.png'));
        }
      }
    } else {
      console.log('note: this build has no "MainMenu" scene yet; checked the start-up scene only');
    }
    await page.close();
  }
  if (shots) {
    // The screens for the README: the loading screen, and the prompt to turn an upright phone.
    const log = [];
    const page = await open(browser, base + '?scene=Loading&data-dir=shots', log);
    await waitFor(page, (s) => s.frames > 20, 10000);
    await page.screenshot(path.join(shots, 'web-loading.png'));
    await page.send('Emulation.setDeviceMetricsOverride', {
      width: phone.height, height: phone.width, deviceScaleFactor: phone.deviceScaleFactor,
      mobile: true, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await new Promise((r) => setTimeout(r, 500));
    await page.screenshot(path.join(shots, 'web-portrait.png'), phone.height, phone.width);
    await page.close();
  }

  // 2. A scripted bout (a restart, so no entrance), joystick under one thumb, punch under the other.
  {
    const log = [];
    const page = await open(browser, base + '?scene=GamePlay&set=GamePlay=Restart&seed=7&data-dir=bout', log);
    const ready = await waitFor(page, (s) => s.roundStarted && s.joystick[0] >= 0 && s.punch[0] >= 0,
                                30000);
    check(ready !== null, 'the bout starts and shows the joystick and the punch button');
    if (ready) {
      const stick = { x: ready.joystick[0], y: ready.joystick[1], id: 1 };
      const punch = { x: ready.punch[0], y: ready.punch[1], id: 2 };
      const touch = (type, points) => page.touch(type, points);
      const audioState = 'Module.tbAudio ? [Module.tbAudio.ctx.state, Module.tbAudio.buffers.length] : null';
      const audioBefore = await page.evaluate(audioState);
      const frames = async (n) => {
        const until = (await state(page)).frames + n;
        await waitFor(page, (s) => s.frames >= until, 5000);
      };
      // The left thumb lands on the knob and pushes toward the opponent.
      await touch('touchStart', [stick]);
      await frames(2);
      const pushed = { ...stick, x: stick.x + 26 };
      await touch('touchMove', [pushed]);
      let lowest = ready.enemyHealth;
      const end = Date.now() + 20000;
      while (Date.now() < end && lowest >= ready.enemyHealth) {
        // The right thumb taps punch while the left one stays down.
        await touch('touchStart', [pushed, punch]);
        await frames(6);
        await touch('touchMove', [pushed]);  // punch finger lifted
        await frames(20);
        lowest = Math.min(lowest, (await state(page)).enemyHealth);
      }
      await touch('touchEnd', []);
      check(lowest < ready.enemyHealth,
            `touch on joystick and punch lowers the opponent's health (${ready.enemyHealth} -> ${lowest})`);
      if (shots) {
        // A moment with both thumbs down, for the README.
        await touch('touchStart', [pushed, punch]);
        await frames(3);
        await page.screenshot(path.join(shots, 'web-bout.png'));
        await touch('touchEnd', []);
      }
      // Sound: the touches unlocked it and every synthesised clip is there.
      const audio = await page.evaluate(audioState);
      check(audioBefore?.[0] === 'suspended' && audio?.[0] === 'running' && audio[1] > 10,
            `the first touch starts the sound (${audioBefore} -> ${audio})`);
      // Hiding the tab stops the game and opens the pause panel once it is shown again.
      const before = await state(page);
      await page.evaluate(`(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
      await new Promise((r) => setTimeout(r, 500));
      const hidden = await state(page);
      await page.evaluate(`(() => {
        delete document.hidden;
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
      })()`);
      const paused = await waitFor(page, (s) => s.timeScale === 0, 5000);
      check(before.timeScale === 1 && hidden.hidden && hidden.frames <= before.frames + 1 &&
            paused !== null,
            `a hidden tab stops the game (${before.frames} -> ${hidden.frames} frames) and pauses the bout`);
      await page.touch('touchStart', [punch]);  // the pause panel takes taps now; let it be
      await page.touch('touchEnd', []);
      // Frame pacing of the bout, measured over the probe's last frames.
      await frames(130);
      const s = await state(page);
      console.log(`measure: bout at ${s.pixelWidth}x${s.pixelHeight} drawing buffer (x${s.pixelScale} of ` +
                  `${phone.width}x${phone.height}), median frame ${s.medianFrameMs.toFixed(2)} ms ` +
                  `(${(1000 / s.medianFrameMs).toFixed(1)} fps), median step+draw ${s.medianStepMs.toFixed(2)} ms, ` +
                  `${s.batches} batches of ${s.instances} instances`);
    }
    await page.close();
  }

  // A phone turned upright in a bout: the prompt to turn it covers the game, the bout pauses
  // under it, and turning back takes the prompt away.
  {
    const log = [];
    const page = await open(browser, base + '?scene=GamePlay&set=GamePlay=Restart&seed=7&data-dir=upright', log);
    const ready = await waitFor(page, (s) => s.roundStarted && s.joystick[0] >= 0, 30000);
    check(ready !== null, 'a bout starts for the upright phone');
    if (ready) {
      const stick = { x: ready.joystick[0], y: ready.joystick[1], id: 1 };
      await page.touch('touchStart', [stick]);  // a thumb has touched the glass
      await page.touch('touchEnd', []);
      const prompt = `getComputedStyle(document.getElementById('rotate')).display !== 'none'`;
      const turn = (w, h, type, angle) => page.send('Emulation.setDeviceMetricsOverride', {
        width: w, height: h, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
        screenOrientation: { type, angle } });
      await turn(phone.height, phone.width, 'portraitPrimary', 0);
      const upright = await waitFor(page, (s) => s.timeScale === 0 && s.pixelHeight > s.pixelWidth, 5000);
      const shown = await page.evaluate(prompt);
      check(upright !== null && shown,
            `an upright phone shows the prompt to turn it and pauses the bout (prompt ${shown}, ` +
            `time scale ${upright?.timeScale}, buffer ${upright?.pixelWidth}x${upright?.pixelHeight})`);
      await turn(phone.width, phone.height, 'landscapePrimary', 90);
      const back = await waitFor(page, (s) => s.pixelWidth > s.pixelHeight, 5000);
      const gone = !(await page.evaluate(prompt));
      check(back !== null && gone, `turning it back takes the prompt away (prompt gone ${gone})`);
    }
    await page.close();
  }

  // 3. The autoplay bot plays a bout in the page (its taps come from the page's loop, long after
  // the program's start returned). From its first second on, the page's part of the frames
  // (drawing, sound, the loop) allocates nothing: not for a label shown for the first time (a
  // combo's name, a hit count), nor for the first sparks. What the game's own steps allocate is
  // printed, not judged.
  {
    const log = [];
    const page = await open(browser, base + '?scene=GamePlay&set=GamePlay=Restart&autoplay&seed=7' +
                                      '&pixels=300000&data-dir=autoplay', log);
    const fighting = await waitFor(page, (s) => s.roundStarted, 30000);
    const warm = fighting && await waitFor(page, (s) => s.frames >= fighting.frames + 60, 30000);
    const later = warm && await waitFor(page, (s) => s.frames >= warm.frames + 600, 120000);
    const errors = log.filter((l) => /pageerror|RuntimeError/.test(l));
    check(later !== null && errors.length === 0,
          `an autoplayed bout plays on (${later?.frames ?? fighting?.frames ?? 0} frames${errors.length ? ', ' + errors[0].split('\n')[0] : ''})`);
    check(later && later.pageAllocations === warm.pageAllocations,
          `a bout's frames allocate nothing in the page once under way ` +
          `(${later ? later.pageAllocations - warm.pageAllocations : '?'} in ${later ? later.frames - warm.frames : '?'} frames)`);
    if (later)
      console.log(`measure: a bout's ${later.frames - warm.frames} frames: ` +
                  `${later.gameAllocations - warm.gameAllocations} allocations in the game's steps`);
    await page.close();
  }

  // The touch-layout editor under a finger: punch dragged up and left stays there, kept.
  {
    const log = [];
    const page = await open(browser, base + '?scene=Touch%20Layout&data-dir=layout', log);
    const ready = await waitFor(page, (s) => s.editPunch[0] >= 0 && s.frames > 2, 20000);
    check(ready !== null, 'the touch-layout editor shows the punch control');
    if (ready) {
      const from = { x: ready.editPunch[0], y: ready.editPunch[1], id: 1 };
      const frames = async (n) => {
        const until = (await state(page)).frames + n;
        await waitFor(page, (s) => s.frames >= until, 5000);
      };
      await page.touch('touchStart', [from]);
      await frames(2);
      for (let step = 1; step <= 5; ++step) {
        await page.touch('touchMove', [{ ...from, x: from.x - 60 * step, y: from.y - 20 * step }]);
        await frames(1);
      }
      await page.touch('touchEnd', []);
      await frames(3);
      const s = await state(page);
      const moved = Math.hypot(s.editPunch[0] - (from.x - 300), s.editPunch[1] - (from.y - 100));
      check(moved < 2 && s.storedPunch.startsWith('BR '),
            `a finger drags the punch control (${from.x},${from.y} -> ${s.editPunch}) and it is kept ` +
            `("${s.storedPunch}")`);
    }
    await page.close();
  }

  // 4. Saves survive a reload: the bout wrote the first-run coins; a page that only starts
  // (writes nothing) must read them back.
  {
    const log = [];
    const page = await open(browser, base + '?data-dir=bout', log);
    const s = await waitFor(page, (x) => x.frames > 0, 10000);
    check(s !== null && s.coins === 500, `the coins survive a reload (${s?.coins})`);
    await page.close();
  }

  // 5. A damaged save starts fresh, with one console line, not a blank page.
  {
    const log = [];
    const page = await open(browser, base + '?data-dir=damaged', log);
    await waitFor(page, (x) => x.frames > 0, 10000);
    await page.evaluate(`localStorage.setItem('damaged/settings', '{"format":1,"ints":{"Coin":')`);
    await page.reload();
    const s = await waitFor(page, (x) => x.frames > 0, 10000);
    const lines = log.filter((l) => /STORE:.*damaged/.test(l));
    check(s !== null && s.coins === 0 && lines.length === 1,
          `a damaged save starts fresh with one console line (${lines[0] ?? 'none'})`);
    await page.close();
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(failures === 0 ? 'browser test passed' : `browser test: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
