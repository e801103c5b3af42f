// Births as a list with one row per young, for the CSV: the dam, how the birth went, and the young.
import { animalLabel } from '../rules/tags.js';
import { assistanceLabel, birthHistory, easeLabel } from '../rules/births.js';

export function birthRows(farm) {
  const rows = [];
  for (const dam of farm.doc.animals) {
    const records = farm.recordsByAnimal.get(dam.id);
    if (!records || !records.some((r) => r.type === 'birth')) continue;
    for (const birth of birthHistory(records, (id) => farm.animal(id)).births) {
      birth.young.forEach((young, i) => rows.push({ dam, birth, young, index: i + 1 }));
    }
  }
  return rows.sort((a, b) => b.birth.date.localeCompare(a.birth.date));
}

export function birthColumns(farm) {
  const of = (id) => (id ? farm.animal(id) || {} : {});
  return [
    { title: 'Date', nowrap: true, date: true, value: (r) => r.birth.date, print: true },
    { title: 'Dam', value: (r) => animalLabel(r.dam), print: true },
    { title: 'Species', value: (r) => r.dam.species || '' },
    { title: 'Born together', value: (r) => r.birth.born, print: true },
    { title: 'Ease', value: (r) => easeLabel(r.birth.ease), print: true },
    { title: 'Helped by', value: (r) => assistanceLabel(r.birth.assistance), print: true },
    { title: 'Young', value: (r) => r.index },
    { title: 'Young: tag or name', value: (r) => animalLabel(of(r.young.animalId)), print: true },
    { title: 'Sex', value: (r) => ({ female: 'Female', male: 'Male' }[r.young.sex] || 'Not known'), print: true },
    { title: 'Birth weight (kg)', value: (r) => r.young.birthWeightKg ?? '', print: true },
    { title: 'Stillborn', value: (r) => !!r.young.stillborn, print: true },
    {
      title: 'Fostered onto',
      value: (r) => (r.young.fosterDamId ? animalLabel(of(r.young.fosterDamId)) : ''),
      print: true,
    },
  ];
}
