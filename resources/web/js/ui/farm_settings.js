// The farm's own details and settings: its name, holding number and keeper, how dates are
// written, the currency of prices, the species kept and how other holdings' numbers are checked.
// Every field is kept as it is typed (there is no separate Save to forget), and a new farm is
// asked for them once, at its first start.
import { h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { CURRENCIES } from '../rules/money.js';
import { COMMON_SPECIES } from '../rules/schema.js';
import { MARK_SPECIES } from '../rules/farm_marks.js';
import { HOLDING_FORMATS } from '../rules/holdings.js';

const DETAILS = [
  ['name', 'Farm name', {}],
  ['holdingNumber', 'Holding number', { placeholder: 'e.g. 12/345/6789' }],
  ['keeper', 'Keeper', {}],
];

function detailInputs(values) {
  const inputs = Object.fromEntries(DETAILS.map(([key, , props]) =>
    [key, h('input', { name: key, value: values[key] || '', ...props })]));
  inputs.address = h('textarea', { name: 'address', rows: 2 }, values.address || '');
  return inputs;
}

const readDetails = (inputs) => Object.fromEntries(Object.entries(inputs).map(([key, el]) => [key, el.value.trim()]));

function settingInputs(settings) {
  return {
    dateOrder: select([['dmy', 'Day first: 14/03/2019'], ['mdy', 'Month first: 03/14/2019']],
      settings.dateOrder || 'dmy', { name: 'dateOrder' }),
    currency: select(CURRENCIES.map((c) => [c.code, `${c.symbol} ${c.name}`]), settings.currency || 'GBP',
      { name: 'currency' }),
  };
}

function speciesChoices(kept) {
  const wanted = new Set((kept || []).map((s) => s.toLowerCase()));
  return COMMON_SPECIES.map((s) => h('input', { type: 'checkbox', value: s, checked: wanted.has(s.toLowerCase()) }));
}

const speciesField = (boxes) => h('fieldset.species-kept', h('legend', 'Species kept'),
  h('div.checks', boxes.map((box) => h('label.check', box, ` ${box.value}`))));

const checkedSpecies = (boxes) => boxes.filter((b) => b.checked).map((b) => b.value);

// The panel on "Farm and back-ups".
export function farmDetailsPanel(app) {
  const farm = app.farm;
  const details = detailInputs(farm.doc.farm);
  const settings = settingInputs(farm.doc.settings);
  const species = speciesChoices(farm.doc.settings.keptSpecies);
  for (const el of Object.values(details)) {
    el.addEventListener('input', () => farm.updateFarmDetails(readDetails(details)));
  }
  for (const [key, el] of Object.entries(settings)) {
    el.addEventListener('change', () => farm.updateSettings({ [key]: el.value }));
  }
  for (const box of species) {
    box.addEventListener('change', () => farm.updateSettings({ keptSpecies: checkedSpecies(species) }));
  }
  const markOf = (m) => (farm.doc.farm.marks || {})[m.key] || '';
  const marks = MARK_SPECIES.map((m) => [m,
    h('input', { name: `mark-${m.key}`, value: markOf(m), placeholder: m.placeholder })]);
  const readMarks = () => Object.fromEntries(marks.map(([m, el]) => [m.key, el.value.trim()]).filter(([, v]) => v));
  for (const [, el] of marks) el.addEventListener('input', () => farm.updateFarmDetails({ marks: readMarks() }));
  // How the other holding's number of a movement or sale is checked (kept on the farm's details).
  const countries = [['', 'Worked out from the holding number'],
    ...Object.entries(HOLDING_FORMATS).map(([k, c]) => [k, c.name]), ['none', 'Another country (no check)']];
  const country = select(countries, farm.doc.farm.country || '', { name: 'holdingCountry' });
  country.addEventListener('change', () => farm.updateFarmDetails({ country: country.value }));
  return h('section.panel',
    h('h2', 'Farm details'),
    h('div.row', field('Farm name', details.name), field('Holding number', details.holdingNumber)),
    h('div.row', field('Keeper', details.keeper), field('Address', details.address)),
    h('div.row', field('Dates', settings.dateOrder), field('Currency of prices', settings.currency)),
    field('Holding numbers are checked as', country,
      'Movements and sales warn when the other holding\'s number does not have this form'),
    speciesField(species),
    h('div.row.three', marks.map(([m, el]) => field(m.label, el))),
    h('p.muted', 'Kept as you type. A flock or herd mark starts the official tag of each new animal of its species.'));
}

// A new farm (nothing recorded yet) is asked for what every printed list and form needs.
export function needsFirstStart(doc) {
  return !doc.settings.setupDone && !doc.farm.name && doc.animals.length === 0;
}

export function openFirstStart(app) {
  const farm = app.farm;
  const details = detailInputs(farm.doc.farm);
  const settings = settingInputs(farm.doc.settings);
  const species = speciesChoices(farm.doc.settings.keptSpecies);
  details.name.autofocus = true;
  openDialog({
    title: 'Welcome to Orvane Ploverly',
    submitLabel: 'Start the register',
    body: [
      h('p', 'A few details for the farm\'s records and printed lists. All of them can be changed later under ' +
        '"Farm and back-ups".'),
      h('div.row', field('Farm name', details.name),
        field('Holding number', details.holdingNumber, 'The County Parish Holding (CPH) number')),
      speciesField(species),
      h('div.row', field('Dates', settings.dateOrder), field('Currency of prices', settings.currency)),
    ],
    onSubmit: () => {
      const typed = readDetails(details);
      if (!typed.name) return ['Give the farm\'s name.'];
      const saved = farm.updateFarmDetails({ name: typed.name, holdingNumber: typed.holdingNumber });
      if (!saved.ok) return saved.errors;
      farm.updateSettings({
        dateOrder: settings.dateOrder.value, currency: settings.currency.value,
        keptSpecies: checkedSpecies(species), setupDone: true,
      });
      return null;
    },
  });
}
