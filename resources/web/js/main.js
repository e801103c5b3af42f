// Start-up: read the document that the shell handed over, wire saving to the shell's bridge, and
// give the shell what it calls: kvFlushNow() when quitting and printPage(title) from the menu.
import './core/top_frame_only.js';
import { readStoredDocument } from './rules/bootstrap.js';
import { createEmptyDocument } from './rules/schema.js';
import { todayIso } from './rules/dates.js';
import { connectBridge, persistDocument, takeSnapshot } from './core/bridge.js';
import { Farm } from './core/farm.js';
import { Saver } from './core/saver.js';
import { App } from './ui/app.js';
import { keepDueWorkedOut } from './core/farm_due.js';
import { FormDrafts } from './core/form_draft.js';
import { keepDraftsIn } from './ui/dialog.js';
import { hasInlinePhotos, writeOutInlinePhotos, writePhoto } from './core/photo_files.js';
import { SharedFarmLink } from './core/shared_farm.js';

performance.mark('kv-start');
const bridge = connectBridge(window);
const stored = readStoredDocument(window.__KV_DB_B64);
// The raw text is kept only when it could not be read, so that it can be saved out unchanged.
const startup = stored.state === 'unreadable' ? { ...stored, b64: window.__KV_DB_B64 } : stored;
performance.mark('kv-decoded');

const farm = new Farm(startup.state === 'ok' ? startup.doc : createEmptyDocument(), { today: todayIso() });
const saver = new Saver({
  send: (how) => persistDocument(bridge, farm.doc, how),
  onStatus: (status) => app && app.showSaveStatus(status),
});
let app = null;

if (startup.state === 'unreadable') {
  // Never written over: the farmer may still rescue it, or restore a back-up.
  saver.disable('Saving is off: the stored data could not be read.');
} else if (!bridge.available) {
  saver.disable('Saving unavailable');
}
farm.onChange(() => saver.changed());
keepDueWorkedOut(farm);

// A form open at quit keeps what was typed in it as a draft, beside the document.
const drafts = new FormDrafts({ post: (action, message) => bridge.post(action, message) });
if (bridge.available && startup.state !== 'unreadable') keepDraftsIn(drafts);
window.printPage = (title) => app.printPage(title);
window.kvUndo = () => app.undoOffered();
window.addEventListener('pagehide', () => { saver.flushNow({ inOneGo: true }); drafts.flushNow(); });
setInterval(() => farm.setToday(todayIso()), 60000);

// A farm shared with other computers carries on from the shared folder, and hears of its changes.
const sharedFarm = new SharedFarmLink({ farm, bridge, saver });
// At quit, the shared folder's writes are waited for too: a change its log never got is only
// told to the others at the next start.
window.kvFlushNow = () => Promise.all([saver.flushNow(), drafts.flushNow(), sharedFarm.written()])
  .then(([saved]) => saved);
app = new App({ farm, saver, bridge, startup, drafts, sharedFarm });
app.mount(document.getElementById('app'));
window.__kvApp = app;
performance.mark('kv-register-usable');
if (startup.state === 'ok') {
  sharedFarm.onStatus(() => app.sharingChanged());
  window.kvSharedFolderChanged = () => sharedFarm.folderChanged().then((merged) => app.tellMerge(merged));
  sharedFarm.start().then((shared) => { if (shared) app.buildNav(); app.renderNav(); });
}

// A document from an older version is kept as it was in a snapshot before the brought-forward
// form is written over it; without that snapshot nothing is written over it. Photos kept inside
// an old document are written out as files first; if one cannot be, the old document stays.
// Edits made meanwhile are written once it is done.
if (startup.state === 'ok' && bridge.available && (startup.migratedFrom || hasInlinePhotos(farm.doc))) {
  saver.hold('Bringing the records up to date…');
  bringForward(startup.migratedFrom).then((failure) => {
    if (failure === null) {
      saver.enable();
      saver.changed();
    } else {
      saver.disable(`Saving is off: the records could not be brought up to date safely, because ${failure}`);
    }
  });
}

async function bringForward(fromVersion) {
  const reason = fromVersion ? `before upgrade from schema ${fromVersion}` : 'before moving photos out';
  const failure = await takeSnapshot(bridge, reason);
  if (failure !== null) return failure;
  const moved = await writeOutInlinePhotos(farm.doc, (id, jpeg, thumb) => writePhoto(bridge, id, jpeg, thumb));
  return moved.ok ? null : moved.error;
}

// Photo files go only when no save, snapshot or previous copy names them any more.
farm.onChange((what) => {
  const removed = what && what.change && what.change.edits.some((e) => e.part === 'photos' && e.removed);
  if (!removed || !bridge.available) return;
  saver.flushNow().then((saved) => { if (saved) bridge.post('tidyPhotos').catch(() => {}); });
});
