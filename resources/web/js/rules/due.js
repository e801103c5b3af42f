// What falls due, worked out from the records each time: there is no task list to keep. Each
// item has a key made from the record or animal it follows from, so that a farmer's "done" or
// "dismissed" (kept in the document's `dueStates`) stays with it; an item disappears by itself
// when the record that settles it is made (the second dose given, the young tagged).
import { addDays, dayNumber, isIsoDate, isoFromDayNumber } from './dates.js';
import { isOnRegister } from './schema.js';
import {
  farmCountry, hasOfficialIdentity, idRule, registerDueDate, speciesKey, tagDueDate, COUNTRIES,
} from './id_deadlines.js';
import { expiringBatches } from './cabinet.js';
import { clearTimes, treatmentPeriods } from './withdrawal.js';
import { releasesByTreatment } from './milk_release.js';
import { milkingMinutes, milkingName } from './milkings.js';

export const DEFAULT_GESTATION_DAYS = { cattle: 283, sheep: 147, goats: 150, pigs: 114, horses: 340 };

export const DUE_DEFAULTS = {
  dueAheadDays: 14, // how far ahead the coming items reach
  overdueWindowDays: 90, // how long an overdue item is shown; older gaps in the records are not today's work
  weighEveryDays: 60, // an animal that is weighed is due again after this long (0: never)
};

export const DUE_KINDS = {
  'meat-clear': 'Meat withdrawal ends',
  'milk-clear': 'Milk withdrawal ends',
  'birth-due': 'Birth due',
  dose: 'Next dose',
  booster: 'Booster',
  tag: 'Tag',
  register: 'Register the birth',
  weigh: 'Weigh',
  'batch-expiry': 'Cabinet batch expires',
};

// Deadlines the law sets: overdue until the animal is tagged or the birth registered.
const LEGAL_DEADLINES = new Set(['tag', 'register']);

const wholeDays = (v) => (Number.isFinite(Number(v)) && Number(v) > 0 ? Math.round(Number(v)) : 0);

export function dueSettings(settings = {}) {
  const unset = (name) => settings[name] === undefined || settings[name] === '';
  const pick = (name) => (unset(name) ? DUE_DEFAULTS[name] : wholeDays(settings[name]));
  return {
    dueAheadDays: pick('dueAheadDays'),
    overdueWindowDays: pick('overdueWindowDays'),
    weighEveryDays: pick('weighEveryDays'),
  };
}

export function gestationDays(species, settings = {}) {
  const key = speciesKey(species);
  const own = (settings.gestationDays || {})[key];
  return wholeDays(own) || DEFAULT_GESTATION_DAYS[key] || 0;
}

// The latest state marked for each key: 'done' or 'dismissed' (or 'open' when taken back).
export function dueStateMap(dueStates = []) {
  const map = new Map();
  for (const s of Array.isArray(dueStates) ? dueStates : []) {
    if (!s || typeof s.key !== 'string') continue;
    const before = map.get(s.key);
    if (!before || (s.at || '') >= (before.at || '')) map.set(s.key, s);
  }
  return map;
}

const isHere = (a) => isOnRegister(a) && a.onFarm !== false;

// A farm's records share a few thousand dates: each is checked and turned into a day number
// once, not once per record (this runs over every record of the farm when Today is drawn).
const dayCache = new Map();
function dayOf(text) {
  let day = dayCache.get(text);
  if (day === undefined) {
    day = isIsoDate(text) ? dayNumber(text) : null;
    if (dayCache.size > 50000) dayCache.clear();
    dayCache.set(text, day);
  }
  return day;
}

// The day of a treatment's last dose (a course over several days ends on its last day).
function lastDoseDay(r, first) {
  const last = r.lastDoseDate ? dayOf(r.lastDoseDate) : null;
  return last !== null && last > first ? last : first;
}


// Every item of the farm that falls due by `today` + the days ahead, oldest first.
// `recordsByAnimal` may be given when the caller already holds it.
export function dueItems(doc, today, indexes = {}) {
  const context = dueContext(doc, today, indexes);
  const items = [];
  for (const animal of doc.animals) items.push(...animalDueItems(animal, context));
  items.push(...farmDueItems(doc, context));
  return openDueItems(sortDueItems(items), context.states);
}

// What every item's working out reads of the farm as a whole: its settings, medicines, the
// window of days shown. An item is worked out from this and one animal's own facts alone, so a
// cache can work out again only the animals a change touched (core/farm_due.js).
export function dueContext(doc, today, { recordsByAnimal = null, medicinesById = null } = {}) {
  const settings = doc.settings || {};
  const limits = dueSettings(settings);
  const todayDay = dayNumber(today);
  return {
    today, settings, limits, todayDay,
    byAnimal: recordsByAnimal || groupByAnimal(doc.records),
    medicines: withCourses(medicinesById || new Map(doc.medicines.map((m) => [m.id, m]))),
    country: farmCountry(settings, (doc.farm || {}).holdingNumber),
    minutes: milkingMinutes(settings),
    states: dueStateMap(doc.dueStates),
    first: todayDay - limits.overdueWindowDays,
    last: todayDay + limits.dueAheadDays,
  };
}

// Collects the items that fall within the window of days shown, each told when it falls.
function windowedCollector(context) {
  const items = [];
  const add = (item) => {
    const day = dayOf(item.date);
    // A legal deadline missed stays until it is met: the overdue window is for the farm's own work.
    if ((day < context.first && !LEGAL_DEADLINES.has(item.kind)) || day > context.last) return;
    item.when = day < context.todayDay ? 'overdue' : day === context.todayDay ? 'today' : 'coming';
    items.push(item);
  };
  return { items, add };
}

// One animal's items within the window, whatever the farmer has marked of them.
export function animalDueItems(animal, context) {
  if (!animal || !isHere(animal)) return [];
  const { items, add } = windowedCollector(context);
  const facts = animalFacts(context.byAnimal.get(animal.id), context.todayDay, context.medicines, context.minutes);
  withdrawalEnds(animal, facts, context.todayDay, add);
  birthDue(animal, facts, context.settings, add);
  courseDoses(animal, facts, context.medicines, add);
  identityDeadlines(animal, context.settings, context.country, add);
  weighingDue(animal, facts, context.limits, add);
  return items;
}

// The items of no one animal (the medicine cabinet's batches) within the window.
export function farmDueItems(doc, context) {
  const { items, add } = windowedCollector(context);
  cabinetExpiry(doc, context.today, context.limits, add);
  return items;
}

export function compareDueItems(a, b) {
  return a.date.localeCompare(b.date) || a.kind.localeCompare(b.kind) || a.key.localeCompare(b.key);
}

export function sortDueItems(items) { return items.sort(compareDueItems); }

// The items the farmer has not marked done or dismissed, in their order.
export function openDueItems(items, states) {
  return items.filter((item) => {
    const state = states.get(item.key);
    return !state || state.state === 'open';
  });
}

// What the rules need of one animal's records, gathered in one pass over them: the latest clear
// days, the latest service and birth, the latest weighing, and the doses of course medicines.
function animalFacts(records, todayDay, medicines, minutes) {
  const facts = { meat: null, milk: null, service: null, born: null, weight: null, courses: null };
  const releases = releasesByTreatment(records || NONE);
  for (const r of records || NONE) {
    if (r.deleted) continue;
    const day = dayOf(r.date);
    if (day === null) continue;
    switch (r.type) {
      case 'treatment':
      case 'vaccination':
        if (day <= todayDay) clearDays(facts, r, minutes, releases);
        noteCourseDose(facts, r, medicines);
        break;
      case 'breeding':
        facts.service = laterOf(facts.service, r);
        break;
      case 'birth':
        facts.born = laterOf(facts.born, r);
        break;
      case 'weight':
        if (isLaterWeighing(r, facts.weight)) facts.weight = r;
        break;
      default:
        break;
    }
  }
  return facts;
}

const laterOf = (kept, r) => (!kept || r.date > kept.date ? r : kept);

// Doses of a medicine given as a course, gathered by medicine for the course's next dose.
function noteCourseDose(facts, r, medicines) {
  if (!r.medicineId || !medicines.hasCourse(r.medicineId)) return;
  facts.courses = facts.courses || new Map();
  if (!facts.courses.has(r.medicineId)) facts.courses.set(r.medicineId, []);
  facts.courses.get(r.medicineId).push(r);
}

// The latest clear day of meat and clear milking of milk, from the treatments with a period, and
// those not for milk whose milk the vet has released. Milk held with no clear time (not for milk,
// or dry-cow milk until her calving) ends on no day.
function clearDays(facts, r, minutes, releases) {
  const periods = treatmentPeriods(r);
  const clear = clearTimes(r, minutes, [], releases);
  if (periods.meat && periods.meat.amount > 0 && (!facts.meat || clear.meat > facts.meat.day)) {
    facts.meat = { day: clear.meat, record: r };
  }
  const timed = clear.milk && typeof clear.milk === 'object';
  const milk = timed && (r.notForMilk || (periods.milk && periods.milk.amount > 0)) ? clear.milk : null;
  if (milk && (!facts.milk || milk.stamp > facts.milk.stamp)) {
    facts.milk = { day: milk.day, stamp: milk.stamp, milking: milkingName(milk.index, minutes.length), record: r };
  }
}

// Chosen as the weight rules choose: a live weighing, the later-made of one day.
function isLaterWeighing(r, latest) {
  if (r.supersededBy || !(Number(r.weightKg) > 0)) return false;
  return !latest || r.date > latest.date || (r.date === latest.date && (r.createdAt || '') >= (latest.createdAt || ''));
}

const NONE = [];

// The medicines by id, and which of them carry a course.
function withCourses(medicines) {
  const courses = new Set();
  for (const m of medicines.values()) {
    if (wholeDays(m.courseDoses) > 1 || wholeDays(m.boosterAfterDays)) courses.add(m.id);
  }
  return { get: (id) => medicines.get(id), hasCourse: (id) => courses.has(id) };
}

function groupByAnimal(records) {
  const map = new Map();
  for (const r of records) {
    if (!map.has(r.animalId)) map.set(r.animalId, []);
    map.get(r.animalId).push(r);
  }
  return map;
}

// The milking milk clears at, for a treatment recorded with a time; the group keeps milkings apart.
function milkingOf(best, date, kind) {
  const timed = best.milking !== undefined && treatmentPeriods(best.record).timed;
  return timed ? { milking: best.milking, group: `${kind}:${date}:${best.milking}` } : { group: `${kind}:${date}` };
}

// The day meat and milk are clear again, from the treatments given by today.
function withdrawalEnds(animal, facts, todayDay, add) {
  for (const [kind, best] of [['meat-clear', facts.meat], ['milk-clear', facts.milk]]) {
    if (!best || best.day < todayDay) continue;
    const date = isoFromDayNumber(best.day);
    add({ kind, key: `${kind}:${best.record.id}:${date}`, animalId: animal.id, date,
      subject: best.record.medicine || '', ...milkingOf(best, date, kind) });
  }
}

// A dam's latest service, until a birth after it is recorded.
function birthDue(animal, { service, born }, settings, add) {
  if (!service || (born && born.date >= service.date)) return;
  const days = gestationDays(animal.species, settings);
  const date = dayOf(service.expectedDate) !== null ? service.expectedDate : days ? addDays(service.date, days) : null;
  if (!date) return;
  add({ kind: 'birth-due', key: `birth-due:${service.id}`, animalId: animal.id, date, subject: animal.species || '',
    group: `birth-due:${date}` });
}

// A medicine's course: `courseDoses` doses `courseIntervalDays` apart, then a booster
// `boosterAfterDays` after the last dose of the course, and again after each booster.
function courseDoses(animal, facts, medicines, add) {
  if (!facts.courses) return;
  for (const [medicineId, doses] of facts.courses) {
    const m = medicines.get(medicineId);
    doses.sort((a, b) => a.date.localeCompare(b.date) || (a.createdAt || '').localeCompare(b.createdAt || ''));
    // The plan of the course as its first dose was recorded with, else the medicine's.
    const course = Math.max(1, wholeDays(doses[0].courseDoses) || wholeDays(m.courseDoses));
    const lastDose = doses[doses.length - 1];
    const given = Math.min(doses.length, course);
    const lastDay = lastDoseDay(lastDose, dayOf(lastDose.date));
    if (given < course) {
      const interval = wholeDays(m.courseIntervalDays);
      if (!interval) continue;
      const date = isoFromDayNumber(lastDay + interval);
      add({ kind: 'dose', key: `dose:${lastDose.id}`, recordId: lastDose.id, animalId: animal.id, date,
        subject: m.name, dose: given + 1, of: course, group: `dose:${m.id}:${given + 1}:${date}` });
    } else if (wholeDays(m.boosterAfterDays)) {
      const date = isoFromDayNumber(lastDay + wholeDays(m.boosterAfterDays));
      add({ kind: 'booster', key: `booster:${lastDose.id}`, recordId: lastDose.id, animalId: animal.id, date,
        subject: m.name,
        group: `booster:${m.id}:${date}` });
    }
  }
}

// Batches in the medicine cabinet with stock left that are out of date or expire within the days
// ahead: to use up first or throw out. The key holds the expiry, so a corrected expiry asks again;
// the item goes by itself when the batch is used up or taken out of the cabinet.
function cabinetExpiry(doc, today, limits, add) {
  for (const b of expiringBatches(doc, today, { withinDays: limits.dueAheadDays })) {
    add({
      kind: 'batch-expiry', key: `batch-expiry:${b.purchaseId}:${b.expiry}`, animalId: null, purchaseId: b.purchaseId,
      date: b.expiry, subject: b.medicine, batch: b.batch, remaining: b.remaining, unit: b.unit, expired: b.expired,
      group: `batch-expiry:${b.purchaseId}`,
    });
  }
}

// Young born here: the official tag by the species' deadline (done once a tag is on the
// register), and the birth registered (marked done by the farmer, who does it elsewhere).
function identityDeadlines(animal, settings, country, add) {
  if (animal.origin !== 'born' || dayOf(animal.birthDate) === null) return;
  const rule = idRule(animal.species, settings);
  const species = speciesKey(animal.species);
  const tagBy = hasOfficialIdentity(animal) ? null : tagDueDate(animal.birthDate, rule);
  if (tagBy) {
    add({ kind: 'tag', key: `tag:${animal.id}`, animalId: animal.id, date: tagBy, subject: animal.species || '',
      group: `tag:${species}:${tagBy}` });
  }
  const registerBy = registerDueDate(animal.birthDate, rule);
  if (registerBy) {
    add({ kind: 'register', key: `register:${animal.id}`, animalId: animal.id, date: registerBy,
      subject: COUNTRIES[country].registry, group: `register:${species}:${registerBy}` });
  }
}

function weighingDue(animal, facts, limits, add) {
  if (!limits.weighEveryDays || !facts.weight) return;
  add({ kind: 'weigh', key: `weigh:${facts.weight.id}`, animalId: animal.id,
    date: isoFromDayNumber(dayOf(facts.weight.date) + limits.weighEveryDays), subject: '', group: 'weigh' });
}

// Items that share a group (a batch vaccinated together, a lambing's tags) make one line.
export function groupDueItems(items) {
  const groups = new Map();
  for (const item of items) {
    const g = groups.get(item.group);
    if (g) {
      g.items.push(item);
      if (item.date < g.date) { g.date = item.date; g.when = item.when; }
    } else {
      const { group, kind, date, when, subject } = item;
      groups.set(group, { group, kind, date, when, subject, items: [item] });
    }
  }
  return [...groups.values()].sort((a, b) => a.date.localeCompare(b.date) || a.kind.localeCompare(b.kind));
}
