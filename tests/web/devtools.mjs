// Headless Chromium at a phone's size, spoken to over the DevTools protocol on its
// --remote-debugging-pipe (no packages needed), and the local server for the built page: what
// the browser test and the measuring script share.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                       isLandscape: true };

export function startServer(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../scripts/web_serve.py'), '--port', '0',
                                     '--quiet', site], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (chunk) => {
      const m = /listening on [\d.]+:(\d+)/.exec(String(chunk));
      if (m) resolve({ server, port: Number(m[1]) });
    });
    server.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
}

// The DevTools protocol over the pipe: JSON messages ending in a NUL byte, fd 3 in, fd 4 out.
export class Browser {
  constructor(executable, args) {
    this.proc = spawn(executable, [...args, '--remote-debugging-pipe'],
                      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', () => {});  // Chromium's own chatter
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();  // sessionId -> handler(method, params)
    let buffered = Buffer.alloc(0);
    this.proc.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        if (message.id !== undefined) {
          const waiter = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) waiter?.reject(new Error(`${waiter.method}: ${message.error.message}`));
          else waiter?.resolve(message.result);
        } else {
          this.listeners.get(message.sessionId)?.(message.method, message.params);
        }
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  async newPage(log) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.set(sessionId, (method, params) => {
      if (method === 'Runtime.consoleAPICalled')
        log.push(params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      else if (method === 'Runtime.exceptionThrown')
        log.push('pageerror: ' + (params.exceptionDetails.exception?.description ?? params.exceptionDetails.text));
    });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {
      width: phone.width, height: phone.height, deviceScaleFactor: phone.deviceScaleFactor,
      mobile: true, screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  // Records Chromium's trace events of the given categories for `ms` milliseconds.
  async trace(categories, ms) {
    const events = [];
    let complete;
    const completed = new Promise((resolve) => (complete = resolve));
    this.listeners.set(undefined, (method, params) => {
      if (method === 'Tracing.dataCollected') events.push(...params.value);
      else if (method === 'Tracing.tracingComplete') complete();
    });
    await this.send('Tracing.start', { traceConfig: { includedCategories: categories },
                                       transferMode: 'ReportEvents' });
    await new Promise((resolve) => setTimeout(resolve, ms));
    await this.send('Tracing.end');
    await completed;
    this.listeners.delete(undefined);
    return events;
  }

  // Waits for Chromium to end (its profile folder is still being written until then).
  async close() {
    const ended = new Promise((resolve) => {
      if (this.proc.exitCode !== null) resolve();
      else this.proc.once('exit', resolve);
    });
    this.send('Browser.close').catch(() => {});
    const timer = setTimeout(() => this.proc.kill('SIGKILL'), 5000);
    await ended;
    clearTimeout(timer);
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    Object.assign(this, { browser, sessionId, targetId });
  }
  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }
  goto(url) { return this.send('Page.navigate', { url }); }
  reload() { return this.send('Page.reload'); }
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
    return r.result.value;
  }
  // Half the phone's device pixels: sharp enough for the README, a fraction of the bytes.
  async screenshot(file, width = phone.width, height = phone.height) {
    const { data } = await this.send('Page.captureScreenshot', {
      format: 'png', clip: { x: 0, y: 0, width, height, scale: 0.5 } });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 })),
    });
  }
  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }
}

export async function state(page) {
  return page.evaluate('window.Module && Module.tb ? Module.tb.state() : null');
}

// Polls the probe until `want` holds; returns the state, or null after the timeout.
export async function waitFor(page, want, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const s = await state(page).catch(() => null);
    if (s && want(s)) return s;
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}

export async function open(browser, url, log) {
  const page = await browser.newPage(log);
  await page.goto(url);
  return page;
}

export const chromium = ['chromium', 'chromium-browser'].map((name) => {
  try {
    return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
  } catch {
    return '';
  }
}).find(Boolean);

// Starts headless Chromium with SwiftShader in a fresh profile; `close` ends it and removes the
// profile. The flags pick the software GPU and quiet the browser's own traffic; none of them
// touches frame pacing (no unthrottled or vsync-less frames), so measured rates are the page's.
export function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tb-chromium-'));
  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--autoplay-policy=document-user-activation-required',
                `--user-data-dir=${profile}`];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = new Browser(chromium, ['--headless', ...args, 'about:blank']);
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return browser;
}
