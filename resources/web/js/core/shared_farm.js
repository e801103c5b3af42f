// The page's part in a farm shared with other computers, over the shell's "shared…" actions: each
// change of this farm becomes the next entry of this computer's log, written whole into its own
// files in the shared folder; the other computers' files are read when the shell says they
// changed (and at start), folded into the merge state, and the farm they make together is written
// here as one change. A farm not shared never reaches any of this.
//
// This computer's files (rules/change_log.js gives the log's form, rules/shared_files.js the others'):
//   computer.json           { "v": 1, "name": "Office", "taken": { other computer: entries taken } }
//   changes-00000001.jsonl  entries 1–200 of its log, and so on
//   state-00000000.json     the merge state after its entry 0 (as shared), 1000, 2000…
import { FarmSharing } from './farm_sharing.js';
import { factsTouched, isMergeChange, touchedCount, withoutConflicts, writeDrawnFarm } from './farm_merge.js';
import { FarmEdit } from './farm_edit.js';
import { stringifyInSlices } from './sliced_json.js';
import { readSegment, segmentName, segmentNumber, segmentOf, segmentText } from '../rules/change_log.js';
import { foldEntries, stateJson } from '../rules/merge_state.js';
import { COMPUTER_FILE, computerText, farmProblem, readComputer, readState, stateName, stateNumber }
  from '../rules/shared_files.js';
import { readStamp } from '../rules/hlc.js';
import { newId } from '../rules/ids.js';

// This computer's entries between two compacted states: a computer joining later reads at most
// this many of its entries after the state.
export const COMPACT_EVERY = 1000;
// A merge writing more facts than this is preceded by a safety snapshot.
export const MANY_FACTS = 50;
// The photos one message names at most (the shell's bound).
const PHOTOS_A_MESSAGE = 200;
// The longest text of one message to the shell, in UTF-16 units: at most 3 bytes each, within the
// bridge's 4 MiB a message.
const PART_UNITS = 1 << 20;

// The photos the entries add.
const photosAdded = (entries) => entries.flatMap((e) => e.edits).filter((edit) => edit.part === 'photos' && edit.add)
  .map((edit) => edit.id);

// The document's mark of the log: the mark of this computer's log entry that holds its latest
// change. It is set with the change itself, so every saved document carries the mark of its own
// state; the entry carries it into the log only when written, so a document whose mark the log's
// last entry bears holds nothing the log lacks, and a start need not look for unlogged changes.
export const LOG_MARK = 'logMark';

// Gives a new entry of this computer's log its mark, and the document the same one.
export function markLogged(doc, entry) {
  entry.mark = newId('lm');
  doc[LOG_MARK] = entry.mark;
  return entry.mark;
}

const seenCount = (state) => Object.values(state.seen).reduce((sum, n) => sum + n, 0);

export class SharedFarmLink {
  constructor({ farm, bridge, saver, nowMs = () => Date.now() }) {
    Object.assign(this, { farm, bridge, saver, nowMs });
    this.sharing = null;
    this.computers = new Map();
    this.missingPhotos = new Set();
    this.listeners = new Set();
    this.failure = null;
    this.work = Promise.resolve();
    this.writes = Promise.resolve();
    farm.onChange((what) => this.#onFarmChange(what));
  }

  get shared() { return !!this.sharing; }

  onStatus(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  #tell() {
    for (const listener of this.listeners) {
      try { listener(this); } catch (e) { queueMicrotask(() => { throw e; }); }
    }
  }

  // One piece of work at a time: a merge never runs while another reads the folder.
  #queue(task) {
    const run = this.work.then(task, task);
    this.work = run.catch(() => {});
    return run;
  }

  async #post(action, fields = {}) {
    try {
      return await this.bridge.post(action, fields);
    } catch (e) {
      return { ok: false, error: (e && e.message) || String(e) };
    }
  }

  // At start: carries on when this farm is shared. Answers whether it is.
  start() {
    return this.#queue(async () => {
      if (!this.bridge.available) return false;
      const reply = await this.#post('sharedFarm');
      if (!reply || reply.ok !== true || !reply.shared) return false;
      Object.assign(this, { node: reply.computer, folder: reply.folder });
      const failure = (await this.#hasOwnState()) ? await this.#carryOn() : await this.#finishStarted();
      if (failure) this.failure = failure;
      this.#tell();
      return true;
    });
  }

  // "Share this farm with another computer": the farmer chooses the folder in the shell's chooser.
  share(name) {
    return this.#queue(async () => {
      const chosen = await this.#choose('shareFarm', name);
      if (!chosen.ok) return chosen;
      this.sharing = FarmSharing.share(this.node, this.farm.doc);
      Object.assign(this, { name, lastMark: null });
      this.segment = { number: 1, entries: [] };
      this.#putPhotos((this.farm.doc.photos || []).map((p) => p.id));
      const failure = (await this.#writeState()) || (await this.#writeComputer());
      this.failure = failure;
      this.#tell();
      return failure ? { ok: false, error: failure } : { ok: true, folder: this.folder };
    });
  }

  // "Join a shared farm": the farm here is kept in a snapshot by the shell, and replaced by the
  // shared folder's; if that farm cannot be read, the farm here stays and is not shared.
  join(name) {
    return this.#queue(async () => {
      const chosen = await this.#choose('joinFarm', name);
      if (!chosen.ok) return chosen;
      const read = await this.#readFolder({ taken: null });
      const unfit = read.error || farmProblem(read.sharing.farm());
      if (unfit) {
        await this.#post('stopSharing');
        this.sharing = null;
        return { ok: false, error: `The shared farm could not be read, so nothing was joined: ${unfit}` };
      }
      Object.assign(this, { sharing: read.sharing, segment: read.segment, lastMark: read.lastMark, name });
      await this.#takeSharedFarm();
      this.#tell();
      return { ok: true, folder: this.folder };
    });
  }

  // The shared folder's farm becomes this one; this computer's own state, written next, marks the
  // join as done.
  async #takeSharedFarm() {
    this.newlyJoined = true;
    this.farm.replaceDocument(this.sharing.farm());
    this.saver.changed();
    await this.saver.flushNow();
    this.failure = (await this.#writeState()) || (await this.#writeComputer());
    await this.#takePhotos((this.farm.doc.photos || []).map((p) => p.id));
  }

  async #hasOwnState() {
    const own = await this.#listing(true);
    return !!own.files && own.files.some((f) => stateNumber(f.name) !== null);
  }

  // A share or a join that the app did not live to finish (the shell had kept the folder, the
  // page had not yet written its state): a folder with another computer's farm is joined, as
  // the farmer asked (the shell took the snapshot); an empty one gets this farm.
  async #finishStarted() {
    const own = await this.#listing(true);
    const mine = own.files && own.files.find((f) => f.name === COMPUTER_FILE);
    const kept = mine ? readComputer(await this.#readText(this.node, COMPUTER_FILE)) : null;
    this.name = kept ? kept.name : '';
    const read = await this.#readFolder({ taken: null });
    if (!read.error) {
      Object.assign(this, { sharing: read.sharing, segment: read.segment, lastMark: read.lastMark });
      await this.#takeSharedFarm();
      return this.failure;
    }
    const others = await this.#listing(false);
    if (others.error || others.files.length) return `The shared folder could not be read: ${read.error}`;
    this.sharing = FarmSharing.share(this.node, this.farm.doc);
    this.segment = { number: 1, entries: [] };
    return (await this.#writeState()) || (await this.#writeComputer());
  }

  async #choose(action, name) {
    if (!name || !name.trim()) return { ok: false, error: 'Give this computer a name, such as "Office".' };
    // The shell's snapshot before a join copies what is on disk: the latest changes go there first.
    if (!(await this.saver.flushNow())) {
      return { ok: false, error: this.saver.status.error || 'The latest changes could not be saved first.' };
    }
    const reply = await this.#post(action, { computer: newId('c') });
    if (reply && reply.cancelled) return { ok: false, cancelled: true };
    if (!reply || reply.ok !== true) return { ok: false, error: (reply && reply.error) || 'No answer from the shell.' };
    Object.assign(this, { node: reply.computer, folder: reply.folder });
    return { ok: true };
  }

  // The shell says another computer's files changed: they are read and merged.
  folderChanged() {
    return this.#queue(async () => {
      if (!this.sharing) return null;
      const result = await this.#mergeOthers();
      this.#tell();
      return result;
    });
  }

  // --- this computer's log ------------------------------------------------------------------------

  #onFarmChange(what) {
    const change = what && what.change;
    if (!this.sharing || !change || isMergeChange(change)) return;
    // A restore replaces the farm here: what it changed is told to the others as one change.
    if (change.kind === 'replaceDocument') {
      this.#recordUnlogged();
      return;
    }
    const entry = this.sharing.record(withoutConflicts(change), this.nowMs());
    if (entry) this.#append(entry);
    else this.#markDocument(null);
  }

  // The document bears `mark`; a change that made no entry leaves none, and the next start
  // compares, to be sure.
  #markDocument(mark) {
    if (mark) this.farm.doc[LOG_MARK] = mark;
    else delete this.farm.doc[LOG_MARK];
  }

  #append(entry) {
    this.lastMark = markLogged(this.farm.doc, entry);
    this.#putPhotos(photosAdded([entry]));
    const number = segmentOf(entry.n);
    if (number !== this.segment.number) this.segment = { number, entries: [] };
    this.segment.entries.push(entry);
    const text = segmentText(this.segment.entries);
    this.#write(segmentName(number), text);
    if (entry.n % COMPACT_EVERY === 0) this.#writeState();
  }

  // Writes go one after another, in the order made: a segment's later text never lands first.
  // `send()` posts the file and answers the shell's reply; the write answers its failure or null.
  #inTurn(send) {
    const written = this.writes.then(send);
    this.writes = written.then((reply) => this.#noteWrite(reply), () => {});
    return written.then((reply) => (reply && reply.ok === true ? null : (reply && reply.error) || 'not written'));
  }

  #write(name, content) {
    if (content.length <= PART_UNITS) return this.#inTurn(() => this.#post('sharedWrite', { name, content }));
    return this.#inTurn(() => this.#sendInParts(name, async (onPart) => {
      for (let at = 0; at < content.length; at += PART_UNITS) onPart(content.slice(at, at + PART_UNITS));
    }));
  }

  // A text past what one message may carry (a large import's entry, a large farm's state) goes in
  // parts, which the shell gathers into the one file.
  async #sendInParts(name, writeParts) {
    const saveId = `${this.node}-${name}-${Date.now().toString(36)}`;
    let parts = 0;
    await writeParts((text) => {
      this.bridge.post('sharedWritePart', { saveId, index: parts++, text }).catch(() => {});
    });
    return this.#post('sharedWrite', { name, saveId, parts });
  }

  #noteWrite(reply) {
    const failure = reply && reply.ok === true ? null : `${(reply && reply.error) || 'not written'}`;
    if (failure === this.failure) return;
    this.failure = failure;
    this.#tell();
  }

  // Whether every write asked for so far is done: what a test waits for.
  async written() {
    await this.work;
    await this.writes;
    return this.failure === null;
  }

  #writeComputer() {
    const taken = { ...this.sharing.state.seen };
    delete taken[this.node];
    return this.#write(COMPUTER_FILE, computerText(this.name, taken));
  }

  // The compacted state as it stands when its turn comes, written out in slices so that a large
  // farm's does not hold the page. The one before it is kept too (another computer's sync tool may
  // be reading it); older ones go.
  #writeState() {
    return this.#inTurn(async () => {
      const number = this.sharing.lastNumber;
      const json = { ...stateJson(this.sharing.state), seen: { ...this.sharing.state.seen } };
      const reply = await this.#sendInParts(stateName(number), (onPart) => stringifyInSlices(json, onPart,
        { maxPartLength: PART_UNITS }));
      if (reply && reply.ok === true) await this.#removeStatesBefore(number);
      return reply;
    });
  }

  async #removeStatesBefore(number) {
    const own = await this.#listing(true);
    const older = (own.files || []).map((f) => stateNumber(f.name)).filter((n) => n !== null && n < number)
      .sort((a, b) => b - a);
    for (const n of older.slice(1)) await this.#post('sharedRemove', { name: stateName(n) });
  }

  // --- photos ---------------------------------------------------------------------------------------

  // The photos of this computer's changes go into its sub-folder, before the entries naming them.
  #putPhotos(ids) {
    for (let at = 0; at < ids.length; at += PHOTOS_A_MESSAGE) {
      const some = ids.slice(at, at + PHOTOS_A_MESSAGE);
      this.#inTurn(() => this.#post('sharedPhotosOut', { ids: some }));
    }
  }

  // The others' photos that merged entries name, with those missing before: a sync tool may bring
  // a photo after the entry that names it.
  async #takePhotos(ids) {
    const wanted = [...new Set([...this.missingPhotos, ...ids])];
    this.missingPhotos = new Set();
    for (let at = 0; at < wanted.length; at += PHOTOS_A_MESSAGE) {
      const some = wanted.slice(at, at + PHOTOS_A_MESSAGE);
      const reply = await this.#post('sharedPhotosIn', { ids: some });
      const missing = reply && reply.ok === true && Array.isArray(reply.missing) ? reply.missing : some;
      for (const id of missing) this.missingPhotos.add(id);
    }
  }

  // --- reading the folder ---------------------------------------------------------------------------

  async #listing(own) {
    const reply = await this.#post('sharedFiles', own ? { own: true } : {});
    if (!reply || reply.ok !== true || !Array.isArray(reply.files)) {
      return { error: (reply && reply.error) || 'The shared folder could not be listed.' };
    }
    return { files: reply.files };
  }

  async #readText(computer, name) {
    const reply = await this.#post('sharedRead', computer === this.node ? { own: true, name } : { computer, name });
    return reply && reply.ok === true && typeof reply.content === 'string' ? reply.content : null;
  }

  // The merge state the folder gives: this computer's own latest state (else, joining, the
  // fullest state of the others), with every log entry after it folded in; with `taken`, the
  // others' entries only as far as this computer had taken them.
  async #readFolder({ taken }) {
    const own = await this.#listing(true);
    const others = await this.#listing(false);
    if (own.error || others.error) return { error: own.error || others.error };
    const files = [...own.files, ...others.files];
    const state = await this.#startingState(own.files, others.files);
    if (!state) return { error: 'No compacted state of the farm in it could be read.' };
    await this.#readNames(others.files);
    const entries = await this.#entriesAfter(state, files);
    const known = taken ? entries.filter((e) => e.node === this.node || e.n <= (taken[e.node] || 0)) : entries;
    foldEntries(state, known);
    const sharing = new FarmSharing({ node: this.node, state, nowMs: this.nowMs() });
    const ownEntries = entries.filter((e) => e.node === this.node);
    const last = sharing.lastNumber;
    const number = segmentOf(last + 1);
    const lastOwn = ownEntries.find((e) => e.n === last);
    const lastMark = lastOwn && typeof lastOwn.mark === 'string' ? lastOwn.mark : null;
    return { sharing, lastMark, later: entries.filter((e) => !known.includes(e)),
      segment: { number, entries: ownEntries.filter((e) => segmentOf(e.n) === number && e.n <= last) } };
  }

  async #startingState(ownFiles, otherFiles) {
    const newest = (files) => files.filter((f) => stateNumber(f.name) !== null)
      .sort((a, b) => stateNumber(b.name) - stateNumber(a.name));
    for (const file of newest(ownFiles)) {
      const state = readState(await this.#readText(this.node, file.name));
      if (state) return state;
    }
    let best = null;
    const byComputer = new Map();
    for (const file of newest(otherFiles)) if (!byComputer.has(file.computer)) byComputer.set(file.computer, file);
    for (const file of byComputer.values()) {
      const state = readState(await this.#readText(file.computer, file.name));
      if (state && (!best || seenCount(state) > seenCount(best))) best = state;
    }
    return best;
  }

  async #readNames(otherFiles) {
    for (const file of otherFiles.filter((f) => f.name === COMPUTER_FILE)) {
      const known = readComputer(await this.#readText(file.computer, file.name));
      if (known) this.#computer(file.computer).name = known.name;
    }
  }

  #computer(node) {
    if (!this.computers.has(node)) this.computers.set(node, { node, name: '', lastChangeAt: null });
    return this.computers.get(node);
  }

  // Every computer's entries that the state lacks, from the segments that may hold them; the one
  // holding its last entry taken is read too, for the time of that computer's last change.
  async #entriesAfter(state, files) {
    const entries = [];
    for (const file of files) {
      const segment = segmentNumber(file.name);
      if (segment === null || segment < segmentOf(Math.max(1, state.seen[file.computer] || 0))) continue;
      const text = await this.#readText(file.computer, file.name);
      if (text === null) continue;
      const read = readSegment(text, file.computer, segment);
      entries.push(...read);
      if (file.computer !== this.node && read.length) this.#heardFrom(file.computer, read.at(-1).stamp);
    }
    return entries;
  }

  #heardFrom(node, stamp) {
    const at = readStamp(stamp);
    const computer = this.#computer(node);
    if (at && (!computer.lastChangeAt || at.wall > computer.lastChangeAt)) computer.lastChangeAt = at.wall;
  }

  // A start of the app on a shared farm: what this computer had, then a change made here that
  // its log never got (the folder was away, say) told as one entry, then the others' news.
  async #carryOn() {
    const own = await this.#listing(true);
    const mine = own.files && own.files.find((f) => f.name === COMPUTER_FILE);
    const kept = mine ? readComputer(await this.#readText(this.node, COMPUTER_FILE)) : null;
    const read = await this.#readFolder({ taken: kept ? kept.taken : {} });
    if (read.error) return `The shared folder could not be read: ${read.error}`;
    Object.assign(this, { sharing: read.sharing, segment: read.segment, name: kept ? kept.name : '',
      lastMark: read.lastMark });
    if (this.lastMark && this.farm.doc[LOG_MARK] === this.lastMark) this.sharing.drawnIs(this.farm.doc);
    else this.#recordUnlogged();
    const merged = await this.#mergeEntries(read.later);
    return merged.error || null;
  }

  #recordUnlogged() {
    const known = this.sharing.farm();
    const edit = new FarmEdit(known);
    // The farm here is only read: what differs is copied as it is written.
    writeDrawnFarm(edit, known, this.farm.doc);
    const change = withoutConflicts(edit.describe('catchUp', 0, new Date(this.nowMs()).toISOString()));
    const entry = this.sharing.record(change, this.nowMs());
    // Nothing differed: the farm here is the log's, as its last entry marks it.
    if (entry) this.#append(entry);
    else this.#markDocument(this.lastMark);
  }

  async #mergeOthers() {
    const others = await this.#listing(false);
    if (others.error) {
      this.failure = others.error;
      return { error: others.error };
    }
    await this.#readNames(others.files);
    const entries = await this.#entriesAfter(this.sharing.state, others.files);
    return this.#mergeEntries(entries, { snapshotFirst: true });
  }

  // Folds the entries in and writes the farm they make as one change of this farm. The farm is
  // drawn after the last pause, so that a change made here meanwhile is in it.
  async #mergeEntries(entries, { snapshotFirst = false } = {}) {
    const fresh = entries.filter((e) => e.n > (this.sharing.state.seen[e.node] || 0));
    const { taken } = this.sharing.take(fresh, this.nowMs());
    if (!taken) {
      if (this.missingPhotos.size) await this.#takePhotos([]);
      return { taken: 0 };
    }
    // The first merge on a computer that has just joined, and one of many changes, can be taken
    // back from a snapshot as well as by undo.
    const many = touchedCount(factsTouched(fresh, {}, {})) > MANY_FACTS;
    if (snapshotFirst && (this.newlyJoined || many)) {
      await this.saver.flushNow();
      const reason = this.newlyJoined ? 'before the first merge' : 'before a merge of many changes';
      const reply = await this.#post('snapshot', { reason });
      if (!reply || reply.ok !== true) return { error: 'The safety snapshot before the merge could not be taken.' };
      this.newlyJoined = false;
    }
    const drawn = this.sharing.farm();
    const touched = factsTouched(fresh, this.farm.doc, drawn);
    const unfit = farmProblem(drawn, touched);
    if (unfit) {
      return { error: `what the other computers sent does not make a farm (${unfit}), so nothing was merged.` };
    }
    const result = this.farm.mergeShared(drawn, touched);
    if (!result.ok) return { error: result.errors.join(' ') };
    await this.#writeComputer();
    await this.#takePhotos(photosAdded(fresh));
    return { taken, facts: result.facts };
  }

  // --- what the farmer is shown -----------------------------------------------------------------------

  // The other computers, named, with the time of the last change heard from each (ms, or null).
  otherComputers() {
    return [...this.computers.values()].map((c) => ({ ...c, name: c.name || 'Another computer' }));
  }
}
