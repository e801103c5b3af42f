// Dates that fit the life: a record is of a day the animal was on the holding (or the day it came
// or went), an arrival is not before the birth, a birth not before the dam's, and a dose from a
// cabinet batch is not from before the batch was bought. Each refusal names both dates, so the
// farmer sees which of the two is wrong. These checks are for what is typed in; records that come
// from another computer are not refused here.
import { formatDate, isIsoDate } from './dates.js';
import { animalLabel } from './tags.js';
import { ARRIVALS, DEPARTURES, lifeOf, presentOn, shapesLife } from './life.js';

const LEFT_HOW = { sale: 'was sold', death: 'died', cull: 'was culled', stillborn: 'was stillborn', off: 'moved off' };

const isArrivalRecord = (fields) => fields.type === 'movement' && fields.direction === 'on';

// Why the animal was not on the holding at the end of `day`: the fact that says so.
function absence(life, day) {
  let left = null;
  for (const e of life.events) {
    if (e.date > day) break;
    left = DEPARTURES.has(e.kind) ? e : null;
  }
  if (left) return { what: LEFT_HOW[left.kind], date: left.date, side: 'after' };
  const next = life.events.find((e) => e.date > day && ARRIVALS.has(e.kind));
  return next ? { what: 'arrived', date: next.date, side: 'before' } : null;
}

// The problems of a record dated `fields.date` for one animal whose life is `life` (the record
// itself, when it is being corrected, left out of it). A record on the day the animal came or
// went fits; so does any record on a day its presence is not known.
export function recordDateProblems(fields, animal, life) {
  const day = fields.date;
  if (!isIsoDate(day) || !life) return [];
  const who = animalLabel(animal);
  if (life.birthDate && day < life.birthDate) {
    return [`The date ${formatDate(day)} is before ${who} was born (${formatDate(life.birthDate)}).`];
  }
  if (isArrivalRecord(fields) || presentOn(life, day) !== false) return [];
  if (life.events.some((e) => e.date === day)) return [];
  const why = absence(life, day);
  return why ? [`The date ${formatDate(day)} is ${why.side} ${who} ${why.what} (${formatDate(why.date)}).`] : [];
}

// A dose from a cabinet batch given before the batch was bought.
export function batchDateProblem(fields, purchase) {
  if (!purchase || !isIsoDate(purchase.date) || !isIsoDate(fields.date) || fields.date >= purchase.date) return null;
  const batch = purchase.batch ? `batch ${purchase.batch} of ${purchase.medicine || 'the medicine'}` : 'the batch';
  return `The dose on ${formatDate(fields.date)} is before ${batch} was bought (${formatDate(purchase.date)}).`;
}

// The register entry's own dates: arrival not before birth, birth not before the dam's, and no
// record of the animal from before its birth.
export function animalDateProblems(fields, { dam = null, earliestRecord = null } = {}) {
  const born = isIsoDate(fields.birthDate) ? fields.birthDate : null;
  if (!born) return [];
  const problems = [];
  if (fields.origin === 'bought' && isIsoDate(fields.originDate) && fields.originDate < born) {
    problems.push(`The arrival date ${formatDate(fields.originDate)} is before the birth date ${formatDate(born)}.`);
  }
  if (dam && isIsoDate(dam.birthDate) && born <= dam.birthDate) {
    problems.push(`The birth date ${formatDate(born)} is not after the birth of its dam ${animalLabel(dam)} ` +
      `(${formatDate(dam.birthDate)}).`);
  }
  if (earliestRecord && earliestRecord.date < born) {
    problems.push(`The birth date ${formatDate(born)} is after the animal's ${earliestRecord.type} record of ` +
      `${formatDate(earliestRecord.date)}.`);
  }
  return problems;
}

// The live records of an animal that do not fit its life as the others give it, each with why:
// records that came from another computer, or from before these checks, are not refused but
// shown to the farmer to mend. A record that is no coming or going is checked against the life
// of all of them, worked out once: leaving it out would give the same life.
export function recordsOutsideLife(animal, records) {
  const out = [];
  let whole = null;
  for (const record of records) {
    if (record.deleted) continue;
    const life = shapesLife(record)
      ? lifeOf(animal, records.map((r) => (r === record ? { ...r, deleted: true } : r)))
      : (whole ||= lifeOf(animal, records));
    const [problem] = recordDateProblems(record, animal, life);
    if (problem) out.push({ record, problem });
  }
  return out;
}
