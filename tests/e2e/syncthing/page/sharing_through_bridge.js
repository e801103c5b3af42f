// The page's side of a shared farm, made from the shell's bridge actions (sharedFarm, sharedWrite,
// sharedFiles, sharedRead, kvSharedFolderChanged) and FarmSharing, for the test's copy of the
// page: each change of the farm is written as the next entry of this computer's log, and the
// others' logs are folded in and the farm drawn again whenever the shell says they changed.
import { FarmSharing } from '../js/core/farm_sharing.js';
import { readSegment, segmentName, segmentNumber, segmentOf, segmentText } from '../js/rules/change_log.js';

// Resolves with this computer's id, or null when the farm is not shared.
export async function shareThroughTheFolder(farm, bridge) {
  const reply = await bridge.post('sharedFarm');
  if (!reply || !reply.shared) return null;
  const sharing = FarmSharing.share(reply.computer, farm.doc);
  const log = [];
  let writing = Promise.resolve();
  farm.onChange(({ change }) => {
    if (!change || change.kind === 'replaceDocument') return;
    const entry = sharing.record(change, Date.now());
    if (!entry) return;
    log.push(entry);
    const segment = segmentOf(entry.n);
    const content = segmentText(log.filter((e) => segmentOf(e.n) === segment));
    writing = writing.then(() => bridge.post('sharedWrite', { name: segmentName(segment), content }));
  });
  let reading = Promise.resolve();
  const takeTheOthers = () => { reading = reading.then(() => takeOthers(farm, bridge, sharing)).catch(() => {}); };
  window.kvSharedFolderChanged = takeTheOthers;
  takeTheOthers();
  return reply.computer;
}

async function takeOthers(farm, bridge, sharing) {
  const listed = await bridge.post('sharedFiles');
  const entries = [];
  for (const file of (listed && listed.files) || []) {
    const segment = segmentNumber(file.name);
    if (segment === null) continue;
    const read = await bridge.post('sharedRead', { computer: file.computer, name: file.name });
    if (read && read.ok) entries.push(...readSegment(read.content, file.computer, segment));
  }
  if (sharing.take(entries).taken) farm.replaceDocument(sharing.farm());
}
