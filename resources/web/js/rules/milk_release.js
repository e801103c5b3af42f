// A medicine "not for use in animals producing milk for people" gives no milk withdrawal to count
// down: where such milk is sold, the vet directs when it may go for people again, and the farmer
// records that direction as a fact of its own, a `milkRelease` record on the animal naming the
// treatment. It is added, never rewritten: a new direction is a new record, the latest made
// counting, and one entered in error counts for nothing, so the milk is held again.
import { isIsoDate } from './dates.js';
import { minuteOfDay } from './milkings.js';

export const MILK_RELEASE = 'milkRelease';

// None recorded: shared, never written to.
export const NO_RELEASES = new Map();

export function isLiveRelease(record) {
  return !!record && record.type === MILK_RELEASE && !record.deleted && typeof record.treatmentId === 'string' &&
    isIsoDate(record.clearDate) && minuteOfDay(record.clearTime) !== null;
}

// The release that counts for each treatment: `Map(treatmentId → release)`, the latest made.
export function releasesByTreatment(records) {
  let releases = NO_RELEASES;
  for (const r of records) {
    if (!isLiveRelease(r)) continue;
    if (releases === NO_RELEASES) releases = new Map();
    const kept = releases.get(r.treatmentId);
    if (!kept || laterMade(r, kept)) releases.set(r.treatmentId, r);
  }
  return releases;
}

function laterMade(a, b) {
  return (a.createdAt || '') > (b.createdAt || '') || ((a.createdAt || '') === (b.createdAt || '') && a.id > b.id);
}

// Whether a treatment is one whose milk waits for the vet's direction.
export function awaitsRelease(treatment) {
  return !!treatment && !!treatment.notForMilk && !treatment.deleted;
}

// What keeps a release from being recorded: `fields` { clearDate, clearTime, vet }, against the
// treatment it releases. The milk can clear no earlier than the day of the dose it follows.
export function releaseProblems(fields, treatment, { lastDose }) {
  const problems = [];
  if (!awaitsRelease(treatment)) {
    problems.push('Only milk held by a medicine not for animals producing milk for people waits for the vet.');
    return problems;
  }
  if (!isIsoDate(fields.clearDate)) problems.push('Give the day the vet says the milk is clear from.');
  else if (fields.clearDate < lastDose) problems.push('The milk cannot be clear before the day of the dose.');
  if (minuteOfDay(fields.clearTime) === null) problems.push('Choose the milking the milk is clear from.');
  if (!String(fields.vet || '').trim()) problems.push('Give the vet who directed it.');
  return problems;
}
