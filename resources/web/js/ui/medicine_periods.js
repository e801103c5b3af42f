// The withdrawal table of a medicine's form: one row per species on the label, a period for meat,
// milk and eggs in the label's own unit. An empty period is a food the label does not name for
// that species; a species with no row is not on the label (its treatments go by the cascade).
import { h, select, headCell } from './dom.js';
import { speciesKey } from '../rules/id_deadlines.js';
import { EVERY_SPECIES, PRODUCTS, UNITS, medicinePeriods } from '../rules/withdrawal_periods.js';

const HEADS = ['Species', 'Meat and offal', 'Milk', 'Eggs', ''];

function periodCell(product, period, label) {
  const amount = h('input', { type: 'number', min: '0', step: 'any', inputmode: 'decimal',
    value: period ? period.amount : '', name: `${product}Amount`, 'aria-label': `${label}: ${product} withdrawal` });
  const unit = select(UNITS[product].map((u) => [u, u]), period ? period.unit : (product === 'milk' ? 'hours' : 'days'),
    { name: `${product}Unit`, 'aria-label': `${label}: ${product} withdrawal unit` });
  const dryCow = product === 'milk' ? dryCowCell(period, label) : null;
  return { amount, unit, dryCow, el: h('td.period', amount, ' ', unit, dryCow ? dryCow.el : null) };
}

// Dry-cow therapy as its label gives it: "milk: 96 hours after calving, and at least 58 days after
// the treatment". The days are asked only once the period is ticked as counted from calving.
function dryCowCell(period, label) {
  const dry = !!(period && period.fromCalving);
  const box = h('input', { type: 'checkbox', name: 'milkFromCalving', checked: dry,
    'aria-label': `${label}: milk counted from calving` });
  const days = h('input', { type: 'number', min: '0', step: '1', inputmode: 'numeric', name: 'milkAtLeastDays',
    value: dry ? period.atLeastDays || 0 : '', disabled: !dry,
    'aria-label': `${label}: milk at least days after the treatment` });
  box.addEventListener('change', () => { days.disabled = !box.checked; });
  const el = h('div.dry-cow-period', h('label', box, ' from calving, at least'), ' ', days, ' days after');
  return { box, days, el, rename: (name) => {
    box.setAttribute('aria-label', `${name}: milk counted from calving`);
    days.setAttribute('aria-label', `${name}: milk at least days after the treatment`);
  } };
}

function speciesSelect(names, key) {
  const options = names.map((s) => [speciesKey(s), s]);
  if (key === EVERY_SPECIES) options.unshift([EVERY_SPECIES, 'Every species']);
  else if (key && !options.some(([k]) => k === key)) options.push([key, key]);
  return select(options, key || options[0][0], { name: 'labelSpecies', 'aria-label': 'Species on the label' });
}

export class MedicinePeriods {
  // `speciesNames` are the species offered; `notForMilk` the form's checkbox, which empties milk.
  constructor(medicine, speciesNames, notForMilk) {
    this.names = speciesNames;
    this.notForMilk = notForMilk;
    this.rows = [];
    this.body = h('tbody');
    const periods = medicine ? medicinePeriods(medicine) : { [speciesKey(speciesNames[0] || 'Cattle')]: {} };
    for (const [key, row] of Object.entries(periods)) this.addRow(key, row || {});
    const add = h('button', { type: 'button', onclick: () => this.addRow('', {}) }, 'Add a species');
    this.el = h('div.field.medicine-periods', h('label', 'Withdrawal on the label'),
      h('table.plain', h('thead', h('tr', HEADS.map((t) => headCell(t)))), this.body), add,
      h('small.hint', 'Hours or milkings for milk as the label gives them (84 hours, 7 milkings); for dry-cow ' +
        'therapy, the hours after calving and the days after the treatment it is held at least. ' +
        'Leave a food empty where the label gives no period for it.'));
    notForMilk.addEventListener('change', () => this.syncMilk());
    this.syncMilk();
  }

  addRow(key, periods) {
    const species = speciesSelect(this.names, key);
    const label = () => species.selectedOptions[0]?.textContent || '';
    const cells = Object.fromEntries(PRODUCTS.map((p) => [p, periodCell(p, periods[p], label())]));
    // The periods' names follow the species chosen: "Sheep: milk withdrawal".
    species.addEventListener('change', () => PRODUCTS.forEach((p) => {
      cells[p].amount.setAttribute('aria-label', `${label()}: ${p} withdrawal`);
      cells[p].unit.setAttribute('aria-label', `${label()}: ${p} withdrawal unit`);
      if (cells[p].dryCow) cells[p].dryCow.rename(label());
    }));
    const row = { species, cells };
    const remove = h('button.link', { type: 'button', onclick: () => {
      this.rows = this.rows.filter((r) => r !== row);
      tr.remove();
    } }, 'Remove');
    const tr = h('tr', h('td', species), ...PRODUCTS.map((p) => cells[p].el), h('td', remove));
    this.rows.push(row);
    this.body.append(tr);
    this.syncMilk();
  }

  syncMilk() {
    for (const row of this.rows) {
      const { amount, unit, dryCow } = row.cells.milk;
      amount.disabled = this.notForMilk.checked;
      unit.disabled = this.notForMilk.checked;
      dryCow.box.disabled = this.notForMilk.checked;
      if (this.notForMilk.checked) {
        amount.value = '';
        dryCow.box.checked = false;
      }
      dryCow.days.disabled = !dryCow.box.checked;
    }
  }

  // `{ species key: { meat, milk, eggs } }`, with the problems that keep it from being saved.
  read(problems) {
    const periods = {};
    if (!this.rows.length) problems.push('Give the withdrawal of at least one species on the label.');
    for (const row of this.rows) {
      const key = row.species.value;
      const name = row.species.selectedOptions[0]?.textContent || key;
      if (periods[key]) problems.push(`${name} is on the withdrawal table twice.`);
      periods[key] = Object.fromEntries(PRODUCTS.map((p) => [p, readPeriod(row.cells[p], `${name} ${p}`, problems)]));
      if (PRODUCTS.every((p) => !periods[key][p])) problems.push(`Give at least one withdrawal period for ${name}.`);
    }
    return periods;
  }
}

function readPeriod(cell, label, problems) {
  const text = cell.amount.value.trim();
  if (cell.amount.disabled || text === '') return null;
  const amount = Number(text);
  if (!Number.isFinite(amount) || amount < 0) {
    problems.push(`${label}: give the withdrawal as a number (0 when there is none).`);
    return null;
  }
  const period = { amount, unit: cell.unit.value };
  if (!cell.dryCow || !cell.dryCow.box.checked) return period;
  const days = Number(cell.dryCow.days.value.trim() || '0');
  if (!Number.isInteger(days) || days < 0) {
    problems.push(`${label}: give the days after the treatment as a whole number (0 when the label gives none).`);
    return null;
  }
  return { ...period, fromCalving: true, atLeastDays: days };
}
