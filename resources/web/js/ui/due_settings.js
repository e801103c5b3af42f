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
  if (!Number.isInteger(n) || n < 0) { problems.push(`${label}: give a whole number (0 or more).`); return empty; }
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
      if (values.courseDoses > 1 && !values.courseIntervalDays) problems.push('Give the days between the doses of the course.');
      return values;
    },
  };
}

const SPECIES_ROWS = [['cattle', 'Cattle'], ['sheep', 'Sheep'], ['goats', 'Goats'], ['pigs', 'Pigs'], ['horses', 'Horses']];

export function dueSettingsPanel(app) {
  const farm = app.farm;
  const settings = farm.doc.settings;
  const limits = dueSettings(settings);
  const ahead = wholeInput('dueAheadDays', settings.dueAheadDays ?? '', { placeholder: String(DUE_DEFAULTS.dueAheadDays) });
  const window = wholeInput('overdueWindowDays', settings.overdueWindowDays ?? '', { placeholder: String(DUE_DEFAULTS.overdueWindowDays) });
  const weigh = wholeInput('weighEveryDays', settings.weighEveryDays ?? '', { placeholder: String(DUE_DEFAULTS.weighEveryDays) });
  const detected = countryOfHolding(farm.doc.farm.holdingNumber);
  const country = select([['', `From the holding number (${COUNTRIES[detected || 'england'].name})`],
    ...Object.entries(COUNTRIES).map(([key, c]) => [key, c.name])], settings.country || '', { name: 'country' });
  const rows = SPECIES_ROWS.map(([key, label]) => {
    const rule = idRule(key, settings);
    const own = (settings.idRules || {})[key] || {};
    return {
      key,
      gestation: wholeInput(`gestation-${key}`, (settings.gestationDays || {})[key] ?? '', { placeholder: String(DEFAULT_GESTATION_DAYS[key]), 'aria-label': `${label}: gestation (days)` }),
      tagDays: wholeInput(`tagDays-${key}`, own.tagDays ?? '', { placeholder: rule.tagDays ? String(rule.tagDays) : '', 'aria-label': `${label}: tag within (days)` }),
      tagMonths: wholeInput(`tagMonths-${key}`, own.tagMonths ?? '', { placeholder: rule.tagMonths ? String(rule.tagMonths) : '', 'aria-label': `${label}: tag within (months)` }),
      registerDays: wholeInput(`registerDays-${key}`, own.registerDays ?? '', { placeholder: rule.registerDays ? String(rule.registerDays) : '', 'aria-label': `${label}: register within (days)` }),
      label,
    };
  });
  const saved = h('span.muted', { 'aria-live': 'polite' });
  const errors = h('div.form-errors', { role: 'alert' });
  const form = h('form.panel.due-settings', {
    onsubmit: (e) => {
      e.preventDefault();
      const problems = [];
      const next = {
        dueAheadDays: readWhole(ahead, 'Look ahead', problems, undefined),
        overdueWindowDays: readWhole(window, 'Show overdue for', problems, undefined),
        weighEveryDays: readWhole(weigh, 'Weigh every', problems, undefined),
        country: country.value || undefined,
        gestationDays: {},
        idRules: {},
      };
      for (const r of rows) {
        const g = readWhole(r.gestation, `${r.label} gestation`, problems, undefined);
        if (g !== undefined) next.gestationDays[r.key] = g;
        const rule = {};
        for (const name of ['tagDays', 'tagMonths', 'registerDays']) {
          const v = readWhole(r[name], `${r.label} ${name}`, problems, undefined);
          if (v !== undefined) rule[name] = v;
        }
        if (Object.keys(rule).length) next.idRules[r.key] = rule;
      }
      errors.textContent = problems.join(' ');
      if (problems.length) return;
      farm.updateSettings(next);
      saved.textContent = 'Settings for what falls due updated.';
    },
  },
  h('h2', 'What falls due'),
  errors,
  h('div.row.three', field('Look ahead (days)', ahead), field('Show overdue for (days)', window),
    field('Weigh every (days)', weigh, 'For animals that are weighed; 0 for never')),
  field('Rules of the country', country, 'Cattle: tagged by 20 days old, birth registered by 27 days. Sheep and goats: ' +
    'identified within 9 months (6 if housed overnight) or before leaving the holding. Pigs: before leaving the holding.'),
  h('table.plain',
    h('thead', h('tr', ['Species', 'Gestation (days)', 'Tag within (days)', 'or (months)', 'Register within (days)'].map((t) => h('th', t)))),
    h('tbody', rows.map((r) => h('tr', h('th', { scope: 'row' }, r.label), h('td', r.gestation), h('td', r.tagDays), h('td', r.tagMonths), h('td', r.registerDays))))),
  h('p.muted', `Empty fields keep the usual values, shown greyed. Items are shown ${limits.dueAheadDays} days ahead.`),
  h('div.buttons', h('button.primary', { type: 'submit' }, 'Save these settings'), ' ', saved));
  return form;
}
