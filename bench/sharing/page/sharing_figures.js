// The figures of a shared farm, the same code in the engine's page (bench_sharing) and in Node
// (merge_measure.mjs): the page's modules are passed in, so that each side loads them its own way.
// The farm given has a year of changes made on two computers, a week of a few hundred a side,
// taken by each other every week; then what sharing adds to reading the farm at start, and what a
// merge of a week of each side's changes costs, each with the longest stall of the main thread
// while it runs (a heartbeat of 1 ms timers: the engine has no Long Tasks API). Both go the app's
// own way, `SharedFarmLink` (core/shared_farm.js), over a shared folder kept in memory and handed
// over as the shell's bridge actions hand it, so the figures leave out only the shell's reading.
/* global performance, setTimeout */
const OFFICE = 'c_office000001';
const KITCHEN = 'c_kitchen00001';
const WEEK_MS = 7 * 24 * 3600 * 1000;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Runs `work` as one task of its own, timed, while a heartbeat finds the longest stall.
async function timedBlock(work) {
  let last = performance.now();
  let longest = 0;
  let beating = true;
  const beat = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (beating) setTimeout(beat, 1);
  };
  setTimeout(beat, 1);
  await pause(20);
  longest = 0;
  const result = await new Promise((resolve, reject) => setTimeout(() => {
    const start = performance.now();
    Promise.resolve(work()).then((value) => resolve({ ms: performance.now() - start, value }), reject);
  }, 0));
  await pause(20);
  beating = false;
  return { ...result, longest };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function latestDay(doc) {
  return doc.records.reduce((day, r) => (r.date > day ? r.date : day), '0000-00-00');
}

// One computer: its sharing, its farm drawn from the state, and the entries it logged.
function computer(m, node, stateText, today) {
  const sharing = new m.FarmSharing({ node, state: m.stateFromJson(JSON.parse(stateText)) });
  const farm = new m.Farm(sharing.farm(), { today });
  const log = [];
  farm.onChange(({ change }) => {
    const told = change && !['replaceDocument', 'mergeShared'].includes(change.kind);
    const entry = told && sharing.record(change, Date.parse(farm.nowIso()));
    if (entry) log.push(entry);
    // Marked as the app's link marks them, so that a start finds the document in step with the log.
    if (entry) m.markLogged(farm.doc, entry);
  });
  return { sharing, farm, log, sent: 0 };
}

// A week of a farmer's work on one side: notes on some animals, weights on others.
function week(side, { animals, perWeek, today, weekStart, turn }) {
  let now = weekStart;
  side.farm.nowIso = () => new Date(now).toISOString();
  for (let i = 0; i < perWeek; i++) {
    now += 60_000;
    const id = animals[(i * 17 + turn * 7919 + side.offset) % animals.length];
    if (i % 3 === 0) side.farm.saveAnimal({ id, notes: `${side.name} note ${turn}.${i}` });
    else side.farm.addRecords({ type: 'weight', date: today, weightKg: 50 + (i % 9) }, [id]);
  }
}

// The log files of the entries not yet sent, as the other computer reads them.
function filesSince(side) {
  const files = filesOf(side.log.slice(side.sent));
  side.sent = side.log.length;
  return files;
}

// The shared folder as the shell's bridge actions give it to the page: each computer's files by
// name, this computer's own written as the shell writes them (a state in numbered parts).
function folderBridge(node, folder) {
  const parts = new Map();
  const listing = (own) => [...folder].filter(([computer]) => (computer === node) === own)
    .flatMap(([computer, files]) => [...files].map(([name, text]) => ({ computer, name, size: text.length })));
  const actions = {
    sharedFarm: () => ({ ok: true, shared: true, computer: node, folder: '/shared' }),
    sharedFiles: ({ own }) => ({ ok: true, files: listing(!!own) }),
    sharedRead: ({ own, computer, name }) => {
      const text = folder.get(own ? node : computer)?.get(name);
      return text === undefined ? { ok: false, error: 'no such file' } : { ok: true, content: text };
    },
    sharedWritePart: ({ saveId, text }) => { parts.set(saveId, (parts.get(saveId) || '') + text); return { ok: true }; },
    sharedWrite: ({ name, content, saveId }) => {
      folder.get(node).set(name, saveId ? parts.get(saveId) : content);
      parts.delete(saveId);
      return { ok: true };
    },
  };
  // Each reply on a task of its own, as the shell's come: the longest block is then the page's own.
  const answer = (action, fields) => (actions[action] || (() => ({ ok: true })))(fields);
  return { available: true,
    post: (action, fields = {}) => new Promise((resolve) => setTimeout(() => resolve(answer(action, fields)), 0)) };
}

const SAVER = { flushNow: async () => true, changed() {}, status: {} };

function segmentFiles(m, log, files = new Map()) {
  for (const [segment, entries] of filesOf(log)) files.set(m.segmentName(segment), m.segmentText(entries));
  return files;
}

function filesOf(log) {
  const files = new Map();
  for (const e of log) {
    const segment = Math.ceil(e.n / 200);
    files.set(segment, [...(files.get(segment) || []), e]);
  }
  return [...files];
}

function takeFiles(m, to, from, files) {
  const entries = files.flatMap(([segment, list]) => m.readSegment(m.segmentText(list), from.sharing.node, segment));
  return to.sharing.take(entries);
}

function yearOfTwoComputers(m, doc, { weeks, perWeek }) {
  const today = latestDay(doc);
  const animals = doc.animals.filter((a) => a.status === 'active' && !a.enteredInError).map((a) => a.id);
  const sharedText = JSON.stringify(m.stateJson(m.FarmSharing.share(OFFICE, doc).state));
  const office = Object.assign(computer(m, OFFICE, sharedText, today), { name: 'office', offset: 0 });
  const kitchen = Object.assign(computer(m, KITCHEN, sharedText, today), { name: 'kitchen', offset: 1 });
  const yearStart = Date.parse(`${today}T08:00:00Z`) - weeks * WEEK_MS;
  for (let turn = 0; turn < weeks; turn++) {
    for (const side of [office, kitchen]) {
      week(side, { animals, perWeek, today, weekStart: yearStart + turn * WEEK_MS + side.offset * 1800_000, turn });
    }
    const fromOffice = filesSince(office);
    takeFiles(m, office, kitchen, filesSince(kitchen));
    takeFiles(m, kitchen, office, fromOffice);
  }
  const stateText = JSON.stringify(m.stateJson(office.sharing.state));
  // The office's document as its app saved it: the farm both logs make, marked with its last entry.
  const docText = JSON.stringify({ ...office.sharing.farm(), [m.LOG_MARK]: office.farm.doc[m.LOG_MARK] });
  const taken = { ...office.sharing.state.seen };
  delete taken[OFFICE];
  const folder = () => new Map([
    [OFFICE, segmentFiles(m, office.log, new Map([[m.stateName(office.sharing.lastNumber), stateText],
      [m.COMPUTER_FILE, m.computerText('Office', taken)]]))],
    [KITCHEN, segmentFiles(m, kitchen.log, new Map([[m.COMPUTER_FILE, m.computerText('Kitchen', {})]]))],
  ]);
  return { stateText, docText, today, animals, folder, entries: office.log.length + kitchen.log.length };
}

function startUnshared(m, docText, today) {
  const doc = JSON.parse(docText);
  m.documentError(doc);
  return new m.Farm(doc, { today });
}

// The app's start on a shared farm: the document read as when not shared, then the link carries
// on from this computer's state in the folder and the others' entries after it.
async function startShared(m, year, folder) {
  const farm = startUnshared(m, year.docText, year.today);
  const link = new m.SharedFarmLink({ farm, bridge: folderBridge(OFFICE, folder), saver: SAVER });
  if (!(await link.start()) || link.failure) throw new Error(`the shared start failed: ${link.failure}`);
  return { farm, link };
}

// A week apart from the year's end: the office's on its app (its link logs it into the folder),
// the kitchen's on a computer of its own, whose new log files land in the folder.
function weekApart(m, year, office, folder, perWeek) {
  const kitchen = Object.assign(computer(m, KITCHEN, year.stateText, year.today), { name: 'kitchen', offset: 1 });
  const weekStart = Date.parse(`${year.today}T08:00:00Z`);
  const officeSide = { farm: office.farm, name: 'office', offset: 0 };
  for (const side of [officeSide, kitchen]) {
    week(side, { animals: year.animals, perWeek, today: year.today, weekStart: weekStart + side.offset * 1800_000,
      turn: 9999 });
  }
  segmentFiles(m, kitchen.log, folder.get(KITCHEN));
}

export async function measureSharing(m, farmText, { weeks = 52, perWeek = 300, runs = 5 } = {}) {
  const made = performance.now();
  const year = yearOfTwoComputers(m, JSON.parse(farmText), { weeks, perWeek });
  const madeMs = performance.now() - made;
  const samples = { unshared: [], shared: [], merge: [], sharedBlock: [], mergeBlock: [], conflicts: {} };
  for (let run = 0; run < runs; run++) {
    samples.unshared.push((await timedBlock(() => startUnshared(m, year.docText, year.today))).ms);
    const folder = year.folder();
    const shared = await timedBlock(() => startShared(m, year, folder));
    samples.shared.push(shared.ms);
    samples.sharedBlock.push(shared.longest);
    const office = shared.value;
    weekApart(m, year, office, folder, perWeek);
    await office.link.written();
    const merged = await timedBlock(() => office.link.folderChanged());
    if (!merged.value || merged.value.error || !merged.value.taken) throw new Error('the merge took nothing');
    samples.merge.push(merged.ms);
    samples.mergeBlock.push(merged.longest);
    samples.conflicts = {};
    for (const { kind } of office.farm.doc.conflicts) samples.conflicts[kind] = (samples.conflicts[kind] || 0) + 1;
  }
  const unshared = median(samples.unshared);
  return {
    figures: {
      year_entries: year.entries, year_made_s: madeMs / 1000,
      state_file_mb: year.stateText.length / 1e6, document_mb: year.docText.length / 1e6,
      start_unshared_5000_ms: unshared, start_shared_5000_ms: median(samples.shared),
      largest_block_shared_start_ms: median(samples.sharedBlock),
      merge_week_each_side_5000_ms: median(samples.merge), largest_block_merge_ms: median(samples.mergeBlock),
      ...Object.fromEntries(Object.entries(samples.conflicts).map(([kind, n]) => [`conflicts_${kind}`, n])),
    },
    ratios: {
      startup_shared_vs_unshared_5000: { value: median(samples.shared) / unshared, goal: 1.5 },
      merge_two_weeks_vs_startup_5000: { value: median(samples.merge) / unshared, goal: 0.5 },
    },
  };
}

// The lines every benchmark prints.
export function figureLines({ figures, ratios }) {
  const lines = Object.entries(figures).map(([name, value]) => `figure ${name} ${Number(value).toFixed(2)}`);
  for (const [name, { value, goal }] of Object.entries(ratios)) lines.push(`ratio ${name} ${value.toFixed(2)} goal ${goal}`);
  return lines;
}
