// Start-up and frame-rate figures of the browser build in headless Chromium at a phone's size.
// Usage: node measure.mjs <site folder> [--seconds N] [--runs N] [--pixels N] [--trace]
// Prints, with the machine's load average:
//   start-up   page load to the first frame of the privacy notice (a first visit), and, on a
//              return visit, to the splash's first frame and to the main menu (the splash itself
//              lasts 5 s of that), and a settled menu's draw calls;
//   bout       requestAnimationFrame intervals over N seconds of an autoplayed bout, once the
//              drawing buffer has settled (no step down for 3 s): median,
//              10th percentile and mean frames per second, the drawing buffer's size and the
//              last frame's draw calls;
//   trace      (--trace) where a bout frame's time goes: 3 s of Chromium's trace after the
//              frame-rate window, as milliseconds per frame on each busy thread, and the parts
//              of it spent in the game's frame callback, in waits for the GPU process to finish
//              the frame (the readback a software or headless compositor makes) and in the
//              compositor's drawing.
// Figures, not checks: they depend on the machine's load.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, launch, open, startServer, waitFor } from './devtools.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const seconds = option('--seconds', 10);
const runs = option('--runs', 1);
const pixels = option('--pixels', 0);  // the drawing buffer's size, kept (the page's ?pixels)
const tracing = process.argv.includes('--trace');

if (!chromium) {
  console.log('measure: no chromium on PATH');
  process.exit(1);
}

const load = () => os.loadavg().map((l) => l.toFixed(1)).join(' ');
const ms = (v) => (v === undefined ? '?' : `${Math.round(v)} ms`);

// The page's clock (ms since the navigation started) and the game's probe, in one call.
async function sample(page) {
  return page.evaluate('[performance.now(), window.Module && Module.tb ? Module.tb.state() : null]')
    .catch(() => [0, null]);
}

// Polls until `want` holds; the page time it first held at, or undefined.
async function timeOf(page, want, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const [now, s] = await sample(page);
    if (s && want(s)) return { at: now, state: s };
    await new Promise((r) => setTimeout(r, 10));
  }
  return undefined;
}

async function tap(page, at) {
  await page.touch('touchStart', [{ x: at[0], y: at[1], id: 1 }]);
  await new Promise((r) => setTimeout(r, 60));
  await page.touch('touchEnd', []);
}

async function startup(browser, base, run) {
  const dir = `measure-start-${run}`;
  const log = [];
  const first = await open(browser, `${base}?data-dir=${dir}`, log);
  const notice = await timeOf(first, (s) => s.frames > 0 && s.agree[0] >= 0, 30000);
  const pageTimes = await first.evaluate('Module.tbTimes || {}').catch(() => ({}));
  if (notice) await tap(first, notice.state.agree);
  await timeOf(first, (s) => s.scene === 'MainMenu', 30000);
  await first.close();

  const again = await open(browser, `${base}?data-dir=${dir}`, []);
  const splash = await timeOf(again, (s) => s.frames > 0 && s.splash, 30000);
  const menu = await timeOf(again, (s) => s.scene === 'MainMenu', 30000);
  const againTimes = await again.evaluate('Module.tbTimes || {}').catch(() => ({}));
  // A settled menu's draw calls (the menu's first frame may still lack its fonts' pictures).
  await new Promise((r) => setTimeout(r, 1000));
  const settled = (await again.evaluate('Module.tb.state()').catch(() => null)) ?? {};
  await again.close();
  console.log(`measure: start-up (load ${load()}): first visit: notice's first frame ${ms(notice?.at)}` +
              ` (runtime ready ${ms(pageTimes.runtime)}); return visit: splash's first frame ` +
              `${ms(splash?.at)} (runtime ready ${ms(againTimes.runtime)}), main menu ${ms(menu?.at)}` +
              ` (draw calls in a frame: ${settled.batches} scene, ${settled.interfaceRuns} interface)`);
}

async function bout(browser, base, run) {
  const page = await open(browser, `${base}?scene=GamePlay&set=GamePlay=Restart&autoplay&seed=7&data-dir=measure-bout-${run}${pixels ? `&pixels=${pixels}` : ''}`, []);
  const ready = await waitFor(page, (s) => s.roundStarted, 60000);
  if (!ready) {
    console.log('measure: the bout did not start');
    await page.close();
    return;
  }
  // The drawing buffer first steps down to a size this machine can fill, a verdict a second or
  // so: measure the bout at the size it settles on, once no step has come for 3 s (or after 30 s).
  let steps = ready.scaleSteps, since = Date.now();
  for (const give = Date.now() + 30000; Date.now() < give && Date.now() - since < 3000;) {
    await new Promise((r) => setTimeout(r, 250));
    const now = (await page.evaluate('Module.tb.state()').catch(() => null)) ?? {};
    if (now.scaleSteps !== steps) [steps, since] = [now.scaleSteps, Date.now()];
  }
  const before = load();
  const start = (await page.evaluate('Module.tb.state()').catch(() => null)) ?? {};
  const intervals = await page.evaluate(`new Promise((done) => {
    const out = [];
    let last = -1;
    const end = performance.now() + ${seconds * 1000};
    const step = (t) => {
      if (last >= 0) out.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(step); else done(out);
    };
    requestAnimationFrame(step);
  })`).catch(() => null);
  const s = (await page.evaluate('Module.tb.state()').catch(() => null)) ?? {};
  const traced = tracing ? await traceBout(browser) : [];
  await page.close();
  if (!intervals || intervals.length < 2) {
    console.log('measure: no frames measured');
    return;
  }
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
  // What keeps a mean under the display's rate: how many frames missed it, and the worst.
  const late = intervals.filter((t) => t > 20).length;
  console.log(`measure: bout (load ${before} -> ${load()}): ${intervals.length} frames in ${seconds} s, ` +
              `median ${(1000 / at(0.5)).toFixed(1)} fps, 10th percentile ${(1000 / at(0.9)).toFixed(1)} fps, ` +
              `mean ${(1000 / mean).toFixed(1)} fps (${late} frames over 20 ms, the longest ` +
              `${sorted[sorted.length - 1].toFixed(0)} ms); drawing buffer ${s.pixelWidth}x${s.pixelHeight} ` +
              `(x${s.pixelScale} of the page, ${s.scaleSteps} steps down, ` +
              `${s.scaleSteps - (start.scaleSteps ?? 0)} of them while measured), game step+draw median ` +
              `${s.medianStepMs?.toFixed(2)} ms; draw calls in a frame: ${s.batches} scene ` +
              `(${s.instances} instances), ${s.interfaceRuns} interface; allocations in ${s.frames - start.frames} frames from the round's start ` +
              `(the first ones warm up): ` +
              `${s.pageAllocations - start.pageAllocations} by the page (drawing, sound, loop), ` +
              `${s.gameAllocations - start.gameAllocations} by the game's steps`);
  for (const line of traced) console.log(line);
}

// Thread time per frame from trace events: each thread's top-level tasks, and the named
// slices inside them. Frames are the renderer's main-frame updates seen in the trace. Returns
// the lines to print.
async function traceBout(browser) {
  const ms = 3000;
  const events = await browser.trace(['toplevel', 'blink', 'cc', 'viz', 'gpu', 'gpu.angle', 'v8'], ms);
  const threads = new Map();
  const processes = new Map();
  for (const e of events) {
    if (e.ph !== 'M') continue;
    if (e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
    if (e.name === 'process_name') processes.set(e.pid, e.args.name);
  }
  const where = (e) => `${processes.get(e.pid) ?? e.pid} ${threads.get(`${e.pid}:${e.tid}`) ?? e.tid}`;
  const busy = new Map();
  const slices = new Map();
  const slice = (name, label) => { slices.set(name, { label, us: 0, on: new Set() }); };
  slice('FrameRequestCallbackCollection::ExecuteFrameCallbacks', 'the game (animation frame callbacks)');
  slice('GLES2::ReadPixels', 'renderer waits for a readback of the canvas');
  slice('ContextVk::finishImpl', 'GPU process waits for SwiftShader to finish');
  slice('SkiaOutputSurfaceImplOnGpu::SwapBuffers', 'GPU process swaps (headless readback)');
  slice('SoftwareRenderer::DoDrawQuad', 'software compositor draws quads');
  slice('DirectRenderer::DrawFrame', 'display compositor draws the frame');
  let frames = 0;
  for (const e of events) {
    if (e.ph !== 'X' || !e.dur) continue;
    if (e.name === 'ProxyMain::BeginMainFrame') frames++;
    if (e.cat.split(',').includes('toplevel') && e.name === 'ThreadControllerImpl::RunTask')
      busy.set(where(e), (busy.get(where(e)) ?? 0) + e.dur);
    const s = slices.get(e.name);
    if (s) { s.us += e.dur; s.on.add(where(e)); }
  }
  if (frames === 0) return ['measure: trace: no frames seen'];
  const perFrame = (us) => (us / 1000 / frames).toFixed(2).padStart(6);
  const lines = [`measure: trace (${frames} frames in ${ms / 1000} s, load ${load()}), ms per frame:`];
  for (const [thread, us] of [...busy].sort((a, b) => b[1] - a[1]).slice(0, 6))
    if (us / frames > 200) lines.push(`   ${perFrame(us)}  busy: ${thread}`);
  for (const s of slices.values())
    if (s.us > 0) lines.push(`   ${perFrame(s.us)}  ${s.label} (${[...s.on].join(', ')})`);
  return lines;
}

const { server, port } = await startServer(site);
const base = `http://127.0.0.1:${port}/`;
const browser = launch();
try {
  for (let run = 0; run < runs; ++run) {
    await startup(browser, base, run);
    await bout(browser, base, run);
  }
} finally {
  await browser.close();
  server.kill();
}
