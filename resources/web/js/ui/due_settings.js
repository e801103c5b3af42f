// The farm's settings for what falls due: how far ahead to look, gestation and identification
// deadlines per species, how often weighed animals are weighed, the holding's country; and a
// medicine's course (doses, interval, booster) on its form.
import { h, field, select } from './dom.js';
import { DEFAULT_GESTATION_DAYS, DUE_DEFAULTS, dueSettings } from '../rules/due.js';
import { COUNTRIES, countryOfHolding, idRule } from '../rules/id_deadlines.js';

const wholeInput = (name, value, props = {}) =>
  h('input', { name, type: 'number', min: '0', step: '1', inputmode: 'numeric', value: value ?? '', ...props });

// Reads a field of whole days: empty is `empty`, anything else must be a whole number >= 0.
function readWhole(input, label, problems, empty = '') {
  const text = input.value.trim();
  if (text === '') return empty;
  const n = Number(text);
  if (!Number.isInteger(n) || n < 0) {
    problems.push(`${label}: give a whole number (0 or more).`);
    return empty;
  }
  return n;
}

export function courseFields(medicine) {
  const doses = wholeInput('courseDoses', medicine.courseDoses, { placeholder: '1' });
  const interval = wholeInput('courseIntervalDays', medicine.courseIntervalDays);
  const booster = wholeInput('boosterAfterDays', medicine.boosterAfterDays);
  return {
    el: h('div.row.three', field('Doses in a course', doses), field('Days between doses', interval),
      field('Booster after (days)', booster, 'After the last dose of the course; empty for none')),
    read(problems) {
      const values = {
        courseDoses: readWhole(doses, 'Doses in a course', problems),
        courseIntervalDays: readWhole(interval, 'Days between doses', problems),
        boosterAfterDays: readWhole(booster, 'Booster after', problems),
      };
      if (values.courseDoses > 1 && !values.courseIntervalDays) {
        problems.push('Give the days between the doses of the course.');
      }
      return values;
    },
  };
}

const SPECIES_ROWS = [['cattle', 'Cattle'], ['sheep', 'Sheep'], ['goats', 'Goats'], ['pigs', 'Pigs'],
  ['horses', 'Horses']];
const ID_RULE_FIELDS = ['tagDays', 'tagMonths', 'registerDays'];
const TABLE_HEADS = ['Species', 'Gestation (days)', 'Tag within (days)', 'or (months)', 'Register within (days)'];
const COUNTRY_HINT = 'Cattle: tagged by 20 days old, birth registered by 27 days. Sheep and goats: ' +
  'identified within 9 months (6 if housed overnight) or before leaving the holding. Pigs: before leaving the holding.';

// A species' own gestation and identification deadlines, the usual ones shown greyed.
function buildSpeciesRow(settings, [key, label]) {
  const rule = idRule(key, settings);
  const own = (settings.idRules || {})[key] || {};
  const usual = (n) => (n ? String(n) : '');
  const ruleInput = (name, what) => wholeInput(`${name}-${key}`, own[name] ?? '',
    { placeholder: usual(rule[name]), 'aria-label': `${label}: ${what}` });
  return {
    key,
    gestation: wholeInput(`gestation-${key}`, (settings.gestationDays || {})[key] ?? '',
      { placeholder: String(DEFAULT_GESTATION_DAYS[key]), 'aria-label': `${label}: gestation (days)` }),
    tagDays: ruleInput('tagDays', 'tag within (days)'),
    tagMonths: ruleInput('tagMonths', 'tag within (months)'),
    registerDays: ruleInput('registerDays', 'register within (days)'),
    label,
  };
}

function buildDueInputs(farm) {
  const settings = farm.doc.settings;
  const usual = (name) => ({ placeholder: String(DUE_DEFAULTS[name]) });
  const detected = countryOfHolding(farm.doc.farm.holdingNumber);
  return {
    ahead: wholeInput('dueAheadDays', settings.dueAheadDays ?? '', usual('dueAheadDays')),
    window: wholeInput('overdueWindowDays', settings.overdueWindowDays ?? '', usual('overdueWindowDays')),
    weigh: wholeInput('weighEveryDays', settings.weighEveryDays ?? '', usual('weighEveryDays')),
    country: select([['', `From the holding number (${COUNTRIES[detected || 'england'].name})`],
      ...Object.entries(COUNTRIES).map(([key, c]) => [key, c.name])], settings.country || '', { name: 'country' }),
    rows: SPECIES_ROWS.map((row) => buildSpeciesRow(settings, row)),
    saved: h('span.muted', { 'aria-live': 'polite' }),
    errors: h('div.form-errors', { role: 'alert' }),
  };
}

// The settings as typed; an empty field is undefined, so that the usual value applies.
function readDueSettings(f, problems) {
  const next = {
    dueAheadDays: readWhole(f.ahead, 'Look ahead', problems, undefined),
    overdueWindowDays: readWhole(f.window, 'Show overdue for', problems, undefined),
    weighEveryDays: readWhole(f.weigh, 'Weigh every', problems, undefined),
    country: f.country.value || undefined,
    gestationDays: {},
    idRules: {},
  };
  for (const r of f.rows) {
    const g = readWhole(r.gestation, `${r.label} gestation`, problems, undefined);
    if (g !== undefined) next.gestationDays[r.key] = g;
    const rule = {};
    for (const name of ID_RULE_FIELDS) {
      const v = readWhole(r[name], `${r.label} ${name}`, problems, undefined);
      if (v !== undefined) rule[name] = v;
    }
    if (Object.keys(rule).length) next.idRules[r.key] = rule;
  }
  return next;
}

function saveDueSettings(farm, f) {
  const problems = [];
  const next = readDueSettings(f, problems);
  f.errors.textContent = problems.join(' ');
  if (problems.length) return;
  const result = farm.updateSettings(next);
  if (!result.ok) { f.errors.textContent = result.errors.join(' '); return; }
  f.saved.textContent = 'Settings for what falls due updated.';
}

export function dueSettingsPanel(app) {
  const farm = app.farm;
  const f = buildDueInputs(farm);
  const limits = dueSettings(farm.doc.settings);
  const cells = (r) => [h('th', { scope: 'row' }, r.label),
    ...[r.gestation, r.tagDays, r.tagMonths, r.registerDays].map((input) => h('td', input))];
  return h('form.panel.due-settings', { onsubmit: (e) => { e.preventDefault(); saveDueSettings(farm, f); } },
    h('h2', 'What falls due'),
    f.errors,
    h('div.row.three', field('Look ahead (days)', f.ahead), field('Show overdue for (days)', f.window),
      field('Weigh every (days)', f.weigh, 'For animals that are weighed; 0 for never')),
    field('Rules of the country', f.country, COUNTRY_HINT),
    h('table.plain',
      h('thead', h('tr', TABLE_HEADS.map((t) => h('th', t)))),
      h('tbody', f.rows.map((r) => h('tr', cells(r))))),
    h('p.muted',
      `Empty fields keep the usual values, shown greyed. Items are shown ${limits.dueAheadDays} days ahead.`),
    h('div.buttons', h('button.primary', { type: 'submit' }, 'Save these settings'), ' ', f.saved));
}
