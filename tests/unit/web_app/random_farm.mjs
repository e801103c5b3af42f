// Random farms for the property tests: each animal's life is drawn as a model (when it arrived,
// its moves off and back on, how it left) and then entered through `Farm` as a farmer would, as a
// register entry and its records. The model says, without the rules under test, whether the animal
// was on the holding on a day, or that the records cannot say.
import fc from './fast_check.mjs';
import { Farm } from '../../../resources/web/js/core/farm.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';
import { addDays } from '../../../resources/web/js/rules/dates.js';

export const BASE = '2025-01-01';
export const SPAN = 400;
export const TODAY = addDays(BASE, SPAN);
export const day = (n) => addDays(BASE, n);

const animalModel = fc.record({
  species: fc.constantFrom('Cattle', 'Sheep', 'Pigs'),
  sex: fc.constantFrom('female', 'male', 'unknown'),
  // born here; bought on a date; on the holding before records began; bought, arrival not known
  start: fc.constantFrom('born', 'bought', 'before', 'unknown'),
  days: fc.uniqueArray(fc.integer({ min: 0, max: SPAN - 1 }), { minLength: 1, maxLength: 6 })
    .map((d) => d.sort((a, b) => a - b)),
  leaving: fc.constantFrom('none', 'sale', 'death', 'cull', 'off'),
  enteredAt: fc.integer({ min: 0, max: SPAN }),
  movedOnRecord: fc.boolean(),
});

export const farmModel = fc.array(animalModel, { minLength: 1, maxLength: 10 });

// The model's events: [day, arriving?, kind]. A known arrival is the first day; then departures
// and arrivals take turns, the last departure being how the animal left.
export function modelEvents(m) {
  const known = m.start !== 'unknown';
  const moves = known ? m.days.slice(1) : m.days;
  const events = known ? [[m.days[0], true, m.start]] : [];
  moves.forEach((d, i) => {
    const arriving = i % 2 === 1;
    const last = i === moves.length - 1;
    if (!arriving && last && m.leaving === 'none') return;
    events.push([d, arriving, arriving ? 'on' : last ? m.leaving : 'off']);
  });
  return events;
}

// true, false, or null (not known) at the end of day n.
export function modelPresence(m, n) {
  const events = modelEvents(m);
  let state = m.start === 'born' || m.start === 'bought' ? false : null;
  for (const [d, arriving] of events) if (d <= n) state = arriving;
  if (state === null && m.start === 'unknown' && n >= m.enteredAt) state = true;
  return state;
}

const RECORD_OF = {
  on: () => ({ type: 'movement', direction: 'on', holding: '12/345/6789' }),
  off: () => ({ type: 'movement', direction: 'off', holding: '98/765/4321' }),
  sale: () => ({ type: 'sale', buyer: 'Mart' }),
  death: () => ({ type: 'death', kind: 'died' }),
  cull: () => ({ type: 'death', kind: 'culled' }),
};

function registerEntry(m, i) {
  const first = m.days[0];
  const entry = { managementTag: `T${i + 1}`, species: m.species, sex: m.sex,
    createdAt: `${day(m.start === 'unknown' ? m.enteredAt : first)}T08:00:00Z` };
  if (m.start === 'born') return { ...entry, origin: 'born', birthDate: day(first) };
  if (m.start === 'unknown') return { ...entry, origin: 'bought', originDate: '' };
  return { ...entry, origin: 'bought', originDate: day(first), originBeforeRecords: m.start === 'before',
    birthDate: addDays(BASE, -200) };
}

// The farm the models make, entered in date order as the days come.
export function buildFarm(models) {
  let now = `${BASE}T09:00:00Z`;
  const farm = new Farm(createEmptyDocument(now), { today: TODAY, nowIso: () => now });
  const ids = models.map((m, i) => farm.saveAnimal(registerEntry(m, i)).animal.id);
  const events = models.flatMap((m, i) => modelEvents(m).map((e) => ({ e, i, m })))
    .sort((a, b) => a.e[0] - b.e[0]);
  for (const { e: [d, , kind], i, m } of events) {
    now = `${day(d)}T12:00:00Z`;
    const made = kind === 'born' || kind === 'before' || (kind === 'bought' && !m.movedOnRecord);
    if (made) continue;
    const fields = kind === 'bought' ? RECORD_OF.on() : RECORD_OF[kind]();
    const result = farm.addRecords({ ...fields, date: day(d) }, [ids[i]]);
    if (!result.ok) throw new Error(`the model's ${kind} on ${day(d)} was refused: ${result.errors.join(' ')}`);
  }
  return { farm, ids };
}
