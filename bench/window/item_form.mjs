#!/usr/bin/env node
// The item form's two timed moments in the real window, on a vault of 10,000 extra logins from
// the bundled server:
//   save: from the click on Save until the item's new name is drawn both in its list row and in
//     the item view that opens after the save (target under 100 ms, the server's time excluded);
//   edit: from the click on Edit in the item view until the form's fields are drawn (target one
//     frame, 16 ms median).
//
//   ZANDREL_BINARY=build-bench/host/zandrel ZANDREL_SEEDER=build-bench/tools/demo_seed/zandrel-demo-seed \
//   scripts/desktop_session.sh node bench/window/item_form.mjs [--logins N] [--saves N] [--opens N]
//
// Each time runs from the click event to the first frame after the awaited state is in the page.
// The click's timeStamp is that of the input event the window handed the page (mouse down, up and
// click carry the same one), so the page's wait for its turn is counted. The end is the task after
// that frame's animation-frame callbacks: the engine draws this page without compositing, styling,
// laying out and painting within that one task (a frame's cost grows with the area it repaints),
// so the end comes after the form is painted. Not counted: the window process copying the painted
// area to the display, which the page cannot observe.
// The server's own share of a save is taken out: the bundled server reports how long it spent on
// each request, from the parsed request head to the last byte of its answer (GET /__test/timings),
// and the time it reports for the save's PUT is subtracted. What stays is the client's: the page,
// the bridge, the core's encryption, the loopback and HTTP client, the stored copy's update, the
// new decrypted vault and the drawing.
import { parseArgs } from 'node:util';

import { invokeInPage } from '../../e2e/support/app_session.js';
import { typeInto } from '../../e2e/support/auth_screens.js';
import { withLargeVaultWindow } from './large_vault_window.mjs';

const WAIT_MS = 20000;

// Names that sort before every other item, so the renamed row stays at the top of the list,
// drawn, whatever number it carries.
const benchName = (run) => `0000 Bench ${String(run).padStart(3, '0')}`;

// Arms the timer for the next click anywhere in the page. `drawnBody` is a script body that tells
// whether the awaited state is in the page; the time is kept when it first is. It is written into
// the script rather than evaluated in the page, whose policy allows no eval.
const armScript = (drawnBody) => `
  window.__timed = undefined;
  const drawn = () => { ${drawnBody} };
  document.addEventListener('click', (event) => {
    const start = event.timeStamp;
    const finish = () => requestAnimationFrame(() => setTimeout(() => (window.__timed = performance.now() - start), 0));
    if (drawn()) return finish();
    const watcher = new MutationObserver(() => {
      if (!drawn()) return;
      watcher.disconnect();
      finish();
    });
    watcher.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  }, { once: true, capture: true });`;

// The same click taken apart, for a separate pass after the timed one: the style and layout are
// forced as soon as the form is in the page, so that what the frame does after its
// animation-frame callbacks is the paint alone (the frame's remaining style and layout were
// measured to be none). Forcing them moves work before the frame, so these opens' totals are not
// the figure above.
const STAGES_SCRIPT = (drawnBody) => `
  window.__timed = undefined;
  const drawn = () => { ${drawnBody} };
  document.addEventListener('click', (event) => {
    const stages = { start: event.timeStamp, dispatched: performance.now() };
    const watcher = new MutationObserver(() => {
      if (!drawn()) return;
      watcher.disconnect();
      stages.inPage = performance.now();
      document.body.getBoundingClientRect();
      stages.laidOut = performance.now();
      requestAnimationFrame(() => {
        stages.frame = performance.now();
        setTimeout(() => (window.__timed = { ...stages, painted: performance.now() }), 0);
      });
    });
    watcher.observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  }, { once: true, capture: true });`;

const RESULT_SCRIPT = `
  const done = arguments[arguments.length - 1];
  const poll = () => (window.__timed === undefined ? setTimeout(poll, 5) : done(window.__timed));
  poll();`;

const savedDrawn = (id, name) => `
  const name = ${JSON.stringify(name)};
  const inList = [...document.querySelectorAll('.vault-list .vault-row-title')].some((t) => t.textContent === name);
  const view = document.querySelector('.item-view[data-item-id=${JSON.stringify(id)}] .item-view-title');
  return inList && view?.textContent === name;`;

const formDrawn = (id) => `
  return document.querySelector('.item-form[data-item-id=${JSON.stringify(id)}] input') !== null;`;

async function waitInPage(driver, condition, what) {
  await driver.wait(() => driver.executeScript(condition), WAIT_MS, what);
}

async function timedClick(driver, button, drawn, arm = armScript) {
  await driver.executeScript(arm(drawn));
  await button.click();
  return driver.executeAsyncScript(RESULT_SCRIPT);
}

// A login of our own to rename, made through the same commands the form uses.
async function createBenchItem(driver) {
  const start = await invokeInPage(driver, 'item_form', { type: 1 });
  if (start.error) throw new Error(start.error);
  const item = { ...start.value.item, name: benchName(0) };
  const saved = await invokeInPage(driver, 'item_save', { item, collectionIds: [] });
  if (saved.error) throw new Error(saved.error);
  return saved.value.id;
}

async function serverMsOfSave(server, id) {
  const timings = await server.control('timings', undefined, 'GET');
  const put = timings.filter((entry) => entry.method === 'PUT' && entry.path === `/api/ciphers/${id}`);
  if (put.length !== 1) throw new Error(`expected one save request, the server saw ${put.length}`);
  return put[0].ms;
}

async function timeSaves(driver, server, id, count) {
  const clientMs = [];
  const serverMs = [];
  for (let run = 1; run <= count; run++) {
    await driver.executeScript(`location.hash = ${JSON.stringify(`#/vault/${id}/edit?f=all`)}`);
    await waitInPage(driver, formDrawn(id), 'the edit form never opened');
    await typeInto(driver, 'Item name (required)', benchName(run));
    const save = await driver.executeScript(
      `return document.querySelector('.item-form .screen-header-actions button')`,
    );
    await server.control('timings', undefined, 'DELETE');
    const total = await timedClick(driver, save, savedDrawn(id, benchName(run)));
    const serverShare = await serverMsOfSave(server, id);
    serverMs.push(serverShare);
    clientMs.push(total - serverShare);
  }
  return { clientMs, serverMs };
}

async function timeEditOpens(driver, id, count, arm = armScript) {
  const times = [];
  const view = `#/vault/${id}?f=all`;
  const viewDrawn = `return document.querySelector('.item-view[data-item-id=${JSON.stringify(id)}] .item-view-title') !== null;`;
  for (let run = 0; run < count; run++) {
    await driver.executeScript(`location.hash = ${JSON.stringify(view)}`);
    await waitInPage(driver, viewDrawn, 'the item view never opened');
    const edit = await driver.executeScript(
      `return [...document.querySelectorAll('.item-view .screen-header-actions button')].find((b) => b.textContent === 'Edit')`,
    );
    times.push(await timedClick(driver, edit, formDrawn(id), arm));
  }
  return times;
}

function percentile(sorted, fraction) {
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (fraction) => percentile(sorted, fraction).toFixed(1);
  return `median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms, max ${sorted.at(-1).toFixed(1)} ms`;
}

const STAGES = [
  ['input event to handler', 'start', 'dispatched'],
  ['handler and render, form in the page', 'dispatched', 'inPage'],
  ['style and layout', 'inPage', 'laidOut'],
  ['wait for the frame', 'laidOut', 'frame'],
  ['paint', 'frame', 'painted'],
];

function stagesSummary(opens) {
  return STAGES.map(([name, from, to]) => {
    const sorted = opens.map((open) => open[to] - open[from]).sort((a, b) => a - b);
    return `    ${name}: median ${percentile(sorted, 0.5).toFixed(1)} ms`;
  }).join('\n');
}

async function main() {
  const { values } = parseArgs({
    options: {
      logins: { type: 'string', default: '10000' },
      saves: { type: 'string', default: '30' },
      opens: { type: 'string', default: '50' },
    },
  });
  await withLargeVaultWindow(Number(values.logins), async ({ driver, server }) => {
    const id = await createBenchItem(driver);

    const saves = await timeSaves(driver, server, id, Number(values.saves));
    const opens = await timeEditOpens(driver, id, Number(values.opens));
    const stages = await timeEditOpens(driver, id, Number(values.opens), STAGES_SCRIPT);
    console.log(`Item form, ${values.logins} extra logins:`);
    console.log(`  save click to list row and item view drawn, server time excluded, ${saves.clientMs.length} saves:`);
    console.log(`    ${summary(saves.clientMs)} (target under 100)`);
    console.log(`    the server's own time, taken out: ${summary(saves.serverMs)}`);
    console.log(`  edit click to form drawn, ${opens.length} opens:`);
    console.log(`    ${summary(opens)} (target 16 median)`);
    console.log(`  the same click by stage, ${stages.length} more opens with style and layout forced:`);
    console.log(stagesSummary(stages));
  });
}

await main();
