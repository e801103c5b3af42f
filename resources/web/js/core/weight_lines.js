// Weights as lists: each animal's last weight and its gain over a period, for the weights
// screen, its CSV and its printed page alike.
import { gainOver, groupGain, weightSummary } from '../rules/gains.js';
import { animalLabel } from '../rules/tags.js';
import { weighingsOf } from './farm_due.js';
import { isOnRegister } from '../rules/schema.js';

export const kgText = (kg) => (kg === null || kg === undefined ? '' : `${Math.round(kg * 10) / 10}`);
export const gainText = (g) => (g === null || g === undefined ? '' : (Math.round(g * 1000) / 1000).toFixed(3));

// The active animals of a group (or all) with their weighings, last weight and period gain.
export function weightRows(farm, { groupId = '', from = '', to = '' } = {}) {
  return farm.doc.animals
    .filter((a) => isOnRegister(a) && (!groupId || a.groupId === groupId))
    .map((animal) => {
      const list = weighingsOf(farm, animal.id);
      return { animal, list, summary: weightSummary(list), period: gainOver(list, { from, to }) };
    })
    .filter((row) => row.list.length);
}

export function weightRowsGain(rows, period) {
  return groupGain(rows.map((r) => r.list), period);
}

export function weightColumns() {
  return [
    { title: 'Animal', value: (r) => animalLabel(r.animal), print: true },
    { title: 'Official tag', text: true, value: (r) => r.animal.officialTag || '' },
    { title: 'Electronic tag', text: true, value: (r) => r.animal.electronicTag || '' },
    { title: 'Management tag', text: true, value: (r) => r.animal.managementTag || '' },
    { title: 'Species', value: (r) => r.animal.species || '', print: true },
    { title: 'Weighings', value: (r) => r.list.length, print: true },
    { title: 'Last weight (kg)', value: (r) => r.summary.last, print: true },
    { title: 'Weighed on', nowrap: true, date: true, value: (r) => r.summary.lastDate || '', print: true },
    { title: 'Gain since the weighing before (kg/day)', value: (r) => gainText(r.summary.gain), print: true },
    { title: 'Gain over the period (kg/day)', value: (r) => gainText(r.period && r.period.kgPerDay), print: true },
    { title: 'Period from', nowrap: true, date: true, value: (r) => (r.period ? r.period.from : '') },
    { title: 'Period to', nowrap: true, date: true, value: (r) => (r.period ? r.period.to : '') },
  ];
}
