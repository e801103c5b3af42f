// What a screen shows when it could not be drawn: what failed, and the ways back to a farm that
// draws (a safety snapshot, a back-up, the data folder). The other screens and saving go on.
import { h, clear } from './dom.js';

export function screenFailure(app, title, error) {
  const snapshots = snapshotChoice(app);
  const inShell = app.bridge.available;
  return h('section.screen-failure', { role: 'alert' },
    h('h1', `${title} could not be shown`),
    h('p.notice.warn', `What failed: ${describe(error)}`),
    h('p', 'The other screens and saving go on. Part of the farm\'s records may be damaged: you can restore a ' +
      'safety snapshot (a copy kept before every restore, import and upgrade) or a back-up, or open the data ' +
      'folder to look at the stored files.'),
    h('div.buttons',
      snapshots.button,
      h('button', { type: 'button', onclick: () => app.chooseRestoreFile() }, 'Restore from a back-up…'),
      inShell ? app.revealButton('Open the data folder') : null),
    snapshots.list);
}

// "Restore a safety snapshot…" and the place where it lists them; no button outside the shell,
// which alone keeps snapshots.
export function snapshotChoice(app, { primary = true } = {}) {
  const list = h('div.snapshot-choice');
  const button = app.bridge.available ? h(primary ? 'button.primary' : 'button',
    { type: 'button', onclick: () => listSnapshots(app, list) }, 'Restore a safety snapshot…') : null;
  return { button, list };
}

function describe(error) {
  try {
    return (error && error.message) || String(error);
  } catch {
    return 'an error that cannot be shown';
  }
}

// The snapshots the shell keeps, newest first, each one a button that restores it.
async function listSnapshots(app, place) {
  clear(place);
  let reply;
  try {
    reply = await app.bridge.post('snapshots');
  } catch (e) {
    reply = { ok: false, error: e.message };
  }
  if (!reply || reply.ok !== true || !Array.isArray(reply.names)) {
    const why = (reply && reply.error) || 'no answer';
    place.append(h('p.notice.warn', `The safety snapshots could not be listed: ${why}`));
    return;
  }
  if (!reply.names.length) {
    place.append(h('p', 'There is no safety snapshot yet.'));
    return;
  }
  place.append(h('p', 'Safety snapshots, newest first:'),
    h('ul.snapshot-list', reply.names.map((name) => h('li',
      h('button.link', { type: 'button', onclick: () => restoreSnapshot(app, name) }, name)))));
}

async function restoreSnapshot(app, name) {
  let reply;
  try {
    reply = await app.bridge.post('openSnapshot', { name });
  } catch (e) {
    reply = { ok: false, error: e.message };
  }
  if (!reply || reply.ok !== true || typeof reply.content !== 'string') {
    window.alert((reply && reply.error) || 'The safety snapshot could not be read.');
    return;
  }
  await app.restoreText(reply.content, `the safety snapshot "${name}"`);
}
