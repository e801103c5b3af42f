// The withdrawal part of the treatment form: the time of the dose, a period per food in the
// label's unit, and the cascade, where the vet states the periods the label does not give. The
// periods start as the label's for the species of the animals chosen (the longest when they are
// of several species), and the clear times are shown as they will be recorded.
import { h, field, select } from './dom.js';
import { UNITS, PRODUCT_NAMES, isPeriod, labelPeriod, periodHours } from '../rules/withdrawal_periods.js';
import { foodsOf, withdrawalProblems } from '../rules/treatment_entry.js';
import { isNeverForFood } from '../rules/food_chain.js';
import { cascadeFloor, cascadeRegion, floorText } from '../rules/cascade_floors.js';
import { farmCountry } from '../rules/id_deadlines.js';
import { milkingMinutes, milkingName, minuteOfDay, timeText } from '../rules/milkings.js';
import { clearDates, treatmentPeriods } from '../rules/withdrawal.js';
import { meatClearWords, milkClearWords } from '../rules/withdrawal_words.js';
import { formatDate, isIsoDate } from '../rules/dates.js';

const FOOD_LABELS = { meat: 'Meat withdrawal', milk: 'Milk withdrawal', eggs: 'Eggs withdrawal' };

function periodInputs(product, period) {
  const amount = h('input', { type: 'number', min: '0', step: 'any', inputmode: 'decimal', name: `${product}Period`,
    value: period ? period.amount : '' });
  const unit = select(UNITS[product].map((u) => [u, u]), period ? period.unit : 'days',
    { name: `${product}PeriodUnit`, 'aria-label': `${FOOD_LABELS[product]} unit` });
  const el = field(FOOD_LABELS[product], amount);
  el.classList.add('period');
  el.append(unit);
  return { amount, unit, el };
}

// Dry-cow therapy: the milk period runs from calving, with at least so many days from the dose.
function dryCowInputs(milk) {
  const box = h('input', { type: 'checkbox', name: 'dryCow', checked: !!(milk && milk.fromCalving) });
  const days = h('input', { type: 'number', min: '0', step: '1', name: 'dryCowDays',
    value: milk && milk.fromCalving ? milk.atLeastDays || 0 : '', 'aria-label': 'At least days after the dose' });
  const el = h('div.field.check.dry-cow',
    h('label', box, ' Dry-cow therapy: milk counted from calving, and at least'), ' ', days, ' days after the dose');
  const show = (period) => {
    box.checked = !!(period && period.fromCalving);
    days.value = box.checked ? period.atLeastDays || 0 : '';
  };
  return { box, days, el, show };
}

// The time a form starts at: the record's own, the farm's usual time, or its first milking.
function startTime(farm, r) {
  if (minuteOfDay(r.doseTime) !== null) return r.doseTime;
  const usual = farm.doc.settings.usualDoseTime;
  return minuteOfDay(usual) !== null ? usual : timeText(milkingMinutes(farm.doc.settings)[0]);
}

export class WithdrawalFields {
  // `chosen()` gives the animals the form is for; `medicineOf()` the medicine chosen, or null.
  constructor(farm, r, { chosen, medicineOf, notForMilk, dateOf, lastDoseOf }) {
    Object.assign(this, { farm, chosen, medicineOf, notForMilk, dateOf, lastDoseOf });
    const given = treatmentPeriods(r);
    const own = r.periods || (r.meatDays !== undefined ? given : null);
    this.periods = Object.fromEntries(['meat', 'milk', 'eggs'].map((p) => [p, periodInputs(p, own && own[p])]));
    this.dryCow = dryCowInputs(own && own.milk);
    this.time = h('input', { type: 'time', name: 'doseTime', value: startTime(farm, r) });
    this.cascade = h('input', { type: 'checkbox', name: 'cascade', checked: !!r.cascade });
    this.source = h('p.muted.withdrawal-source', { 'aria-live': 'polite' });
    this.clearLine = h('p.clear-dates', { 'aria-live': 'polite' });
    this.el = [
      h('div.row.four', field('Time of the dose', this.time, 'The last dose given, when this one ends a course'),
        ...Object.values(this.periods).map((p) => p.el)),
      this.dryCow.el,
      h('div.field.check', h('label', this.cascade, ' Cascade: the vet states the withdrawal')),
      this.source,
      this.clearLine,
    ];
    const inputs = [this.time, this.cascade, this.dryCow.box, this.dryCow.days,
      ...Object.values(this.periods).flatMap((p) => [p.amount, p.unit])];
    inputs.forEach((el) => el.addEventListener('input', () => this.refresh()));
    inputs.forEach((el) => el.addEventListener('change', () => this.refresh()));
  }

  // The species whose withdrawal the form asks: an animal never for food withholds nothing, so
  // any medicine may be given it.
  species() {
    const chosen = this.chosen();
    const forFood = chosen.filter((a) => !isNeverForFood(a));
    if (chosen.length && !forFood.length) return [];
    const names = [...new Set(forFood.map((a) => a.species).filter(Boolean))];
    // Until animals are chosen, the label is read for the first species the farm keeps.
    return names.length ? names : [(this.farm.doc.settings.keptSpecies || [])[0] || 'Cattle'];
  }

  region() {
    return cascadeRegion(farmCountry(this.farm.doc.settings, this.farm.doc.farm.holdingNumber));
  }

  milkingsPerDay() { return milkingMinutes(this.farm.doc.settings).length; }

  // A medicine chosen, or other animals, bring the label's periods (unless the vet stated them).
  fillFromLabel() {
    const medicine = this.medicineOf();
    if (!medicine || this.cascade.checked) return this.refresh();
    for (const [product, inputs] of Object.entries(this.periods)) {
      const longest = this.longestOnLabel(medicine, product);
      inputs.amount.value = longest ? longest.amount : '';
      if (longest) inputs.unit.value = longest.unit;
      if (product === 'milk') this.dryCow.show(longest);
    }
    return this.refresh();
  }

  longestOnLabel(medicine, product) {
    const found = this.species().map((s) => labelPeriod(medicine, s, product)).filter(Boolean);
    return found.sort((a, b) => periodHours(b, this.milkingsPerDay()) - periodHours(a, this.milkingsPerDay()))[0];
  }

  foods() {
    return new Set(this.species().flatMap((s) => foodsOf(s, this.farm.doc.settings)));
  }

  refresh() {
    const foods = this.foods();
    this.dryCow.el.hidden = !foods.has('milk') && !this.dryCow.box.checked;
    this.dryCow.days.disabled = !this.dryCow.box.checked;
    for (const [product, inputs] of Object.entries(this.periods)) {
      inputs.el.hidden = !foods.has(product) && !inputs.amount.value;
      const barred = product === 'milk' && this.notForMilk.checked;
      inputs.amount.disabled = barred;
      inputs.unit.disabled = barred;
    }
    // Where no chosen animal's milk is sold, its milk is no one's concern: no flag to tick.
    const flag = this.notForMilk.closest('.field');
    if (flag) flag.hidden = !foods.has('milk') && !this.notForMilk.checked;
    this.source.textContent = this.sourceText();
    this.clearLine.textContent = this.clearText();
  }

  sourceText() {
    const medicine = this.medicineOf();
    if (!this.cascade.checked) {
      if (!medicine) return 'As the packet or the vet gives it.';
      const missing = this.missingFromLabel(medicine);
      return missing.length ? `Not on the label of ${medicine.name}: ${missing.join('; ')}. ` +
        'The vet states the withdrawal under the cascade.' : `From the label of ${medicine.name}.`;
    }
    const floors = [...this.foods()].filter((p) => !(p === 'milk' && this.notForMilk.checked))
      .map((p) => `${PRODUCT_NAMES[p]} at least ${floorText(cascadeFloor(medicine, p, this.region(),
        this.milkingsPerDay()).hours)}`);
    return `Under the cascade (${this.region() === 'northern-ireland' ? 'Northern Ireland' : 'Great Britain'}): ` +
      `${floors.join(', ')}.`;
  }

  missingFromLabel(medicine) {
    return this.species().flatMap((s) => foodsOf(s, this.farm.doc.settings)
      .filter((p) => !(p === 'milk' && medicine.notForMilk) && !labelPeriod(medicine, s, p))
      .map((p) => `${PRODUCT_NAMES[p]} for ${s}`));
  }

  readPeriods() {
    return Object.fromEntries(Object.entries(this.periods).map(([product, inputs]) => {
      const text = inputs.amount.value.trim();
      const amount = Number(text);
      const period = { amount, unit: inputs.unit.value };
      if (product === 'milk' && this.dryCow.box.checked && isPeriod(period)) {
        Object.assign(period, { fromCalving: true, atLeastDays: Math.max(0, Number(this.dryCow.days.value) || 0) });
      }
      return [product, text !== '' && !inputs.amount.disabled && isPeriod(period) ? period : null];
    }));
  }

  clearText() {
    const date = this.dateOf();
    if (!isIsoDate(date) || minuteOfDay(this.time.value) === null) return '';
    const minutes = milkingMinutes(this.farm.doc.settings);
    const periods = this.readPeriods();
    const c = clearDates({ date, lastDoseDate: this.lastDoseOf(), doseTime: this.time.value, periods,
      notForMilk: this.notForMilk.checked }, minutes);
    const words = [];
    if (periods.meat) words.push(meatClearWords(c.meat, formatDate));
    const milkSold = this.foods().has('milk');
    if (this.notForMilk.checked) words.push('milk not for people');
    else if (periods.milk && milkSold && periods.milk.fromCalving) words.push('milk held until her calving');
    else if (periods.milk && milkSold) {
      const milking = milkingName(c.milkMilking.index, minutes.length);
      words.push(milkClearWords({ date: c.milk, milking }, formatDate));
    }
    if (periods.eggs) words.push(`eggs clear from ${formatDate(c.eggs)}`);
    const from = `counted from the dose at ${this.time.value} on ${formatDate(c.lastDose)}`;
    return words.length ? `${words.join(' · ')} (${from})` : '';
  }

  // The fields recorded, with what keeps them from being recorded.
  read(problems) {
    const periods = this.readPeriods();
    if (minuteOfDay(this.time.value) === null) problems.push('Give the time of the dose.');
    const medicine = this.medicineOf();
    for (const species of this.species()) {
      problems.push(...withdrawalProblems({ medicine, species, periods, notForMilk: this.notForMilk.checked,
        cascade: this.cascade.checked, region: this.region(), milkingsPerDay: this.milkingsPerDay(),
        settings: this.farm.doc.settings }));
    }
    return { periods, cascade: this.cascade.checked, doseTime: this.time.value };
  }
}
