// The application's modules start only in the top-level page, never inside a frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const guard = '../../../resources/web/js/core/top_frame_only.js';

test('the start-up guard stops the modules inside a frame and lets the page itself start', async () => {
  const page = {};
  page.top = page;
  globalThis.window = page;
  await import(`${guard}?top`);
  globalThis.window = { top: page };
  await assert.rejects(import(`${guard}?framed`), /runs only as the top-level page/);
  delete globalThis.window;
});
