// The farm's milkings and the usual time of a dose: where a milk withdrawal ends, and the time a
// treatment form starts at. The cascade's floors follow the country chosen under "What falls due".
import { h, field, select } from './dom.js';
import { DEFAULT_MILKING_TIMES, milkingMinutes, minuteOfDay, timeText } from '../rules/milkings.js';
import { MILK_SPECIES, MILK_SPECIES_NAMES, milkSoldSpecies } from '../rules/milk_sold.js';
import { CASCADE_RULES, cascadeRegion } from '../rules/cascade_floors.js';
import { farmCountry } from '../rules/id_deadlines.js';

const COUNTS = [['1', 'Once a day'], ['2', 'Twice a day'], ['3', 'Three times a day']];
const SPARE_TIMES = ['06:00', '13:00', '20:00'];
const ORDINALS = ['First milking', 'Second milking', 'Third milking'];

function timeInput(name, value, label) {
  return h('input', { name, type: 'time', value: value || '', 'aria-label': label });
}

function buildInputs(farm) {
  const settings = farm.doc.settings;
  const times = milkingMinutes(settings).map(timeText);
  const count = select(COUNTS, String(times.length), { name: 'milkingsPerDay' });
  const inputs = [0, 1, 2].map((i) => timeInput(`milking-${i}`, times[i] || SPARE_TIMES[i], `Milking ${i + 1}`));
  const usual = timeInput('usualDoseTime', settings.usualDoseTime || '', 'Usual time of a dose');
  const sold = milkSoldSpecies(settings);
  const milkSold = MILK_SPECIES.map((key) => h('input', { type: 'checkbox', name: `milkSold-${key}`, value: key,
    checked: sold.has(key) }));
  return { count, inputs, usual, milkSold, saved: h('span.muted', { 'aria-live': 'polite' }),
    errors: h('div.form-errors', { role: 'alert' }) };
}

function showCount(f) {
  const n = Number(f.count.value);
  f.inputs.forEach((input, i) => { input.closest('.field').hidden = i >= n; });
}

function save(farm, f) {
  const n = Number(f.count.value);
  const times = f.inputs.slice(0, n).map((input) => input.value);
  const problems = [];
  if (times.some((t) => minuteOfDay(t) === null)) problems.push('Give the time of each milking.');
  if (new Set(times).size !== times.length) problems.push('Two milkings cannot be at the same time.');
  if (f.usual.value && minuteOfDay(f.usual.value) === null) problems.push('The usual time of a dose is not a time.');
  f.errors.textContent = problems.join(' ');
  if (problems.length) return;
  farm.updateSettings({ milkingTimes: times.sort(), usualDoseTime: f.usual.value || undefined,
    milkSoldFor: f.milkSold.filter((box) => box.checked).map((box) => box.value) });
  f.saved.textContent = 'Milkings updated.';
}

export function milkingSettingsPanel(app) {
  const farm = app.farm;
  const f = buildInputs(farm);
  const rule = CASCADE_RULES[cascadeRegion(farmCountry(farm.doc.settings, farm.doc.farm.holdingNumber))];
  const panel = h('form.panel.milking-settings', { onsubmit: (e) => { e.preventDefault(); save(farm, f); } },
    h('h2', 'Milkings and doses'),
    f.errors,
    h('div.row.four', field('Milkings', f.count),
      ...f.inputs.map((input, i) => field(ORDINALS[i], input))),
    field('Usual time of a dose', f.usual, 'Where a treatment form starts; empty for the first milking'),
    h('fieldset.milk-sold', h('legend', 'Milk sold for people from'),
      f.milkSold.map((box) => h('label', box, ` ${MILK_SPECIES_NAMES[box.value]} `)),
      h('p.muted', 'Only these animals show a milk withdrawal; leave all unticked on a farm that sells no milk.')),
    h('p.muted', 'Milk withdrawal ends at the first milking at or after the last dose plus the period ' +
      `(a farm that sets none milks at ${DEFAULT_MILKING_TIMES.join(' and ')}). Under the cascade the floors of ` +
      `${rule.name} apply: ${rule.law}.`),
    h('div.buttons', h('button.primary', { type: 'submit' }, 'Save the milkings'), ' ', f.saved));
  f.count.addEventListener('change', () => showCount(f));
  showCount(f);
  return panel;
}
