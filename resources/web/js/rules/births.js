// Births in detail: how the birth went (ease, who helped), and for each young its sex, birth
// weight, whether it was stillborn and whether it was fostered onto another dam. The birth
// record keeps these as its `litter`, one entry per young by the young's animal id; the young's
// ids are made before the record, so that both point at each other from the start.
import { newId } from './ids.js';

export const EASE = [
  ['1', 'Unassisted'],
  ['2', 'Easy assistance'],
  ['3', 'Hard assistance'],
  ['4', 'Caesarean or surgery'],
  ['5', 'Abnormal presentation'],
];
export const ASSISTANCE = [['none', 'No one'], ['keeper', 'Farmer or stockperson'], ['vet', 'Vet']];

export const easeLabel = (ease) => (EASE.find(([v]) => v === String(ease)) || [null, ''])[1];
export const assistanceLabel = (a) => (ASSISTANCE.find(([v]) => v === a) || [null, ''])[1];

// The young as typed, given their ids, and the litter the record keeps. Returns the problems
// found too: a birth weight that is not a weight, a young fostered onto its own dam.
export function litterOf(young, damId) {
  const problems = [];
  const withIds = young.map((y) => ({ ...y, id: y.id || newId('a') }));
  const litter = withIds.map((y, i) => {
    const weighed = y.birthWeightKg !== '' && y.birthWeightKg !== undefined && y.birthWeightKg !== null;
    const kg = weighed ? Number(y.birthWeightKg) : null;
    if (kg !== null && !(kg > 0)) problems.push(`The birth weight of young ${i + 1} is not a weight in kg.`);
    if (y.fosterDamId && y.fosterDamId === damId) problems.push(`Young ${i + 1} cannot be fostered onto its own dam.`);
    if (y.fosterDamId && y.stillborn) problems.push(`Young ${i + 1} is stillborn, so it cannot be fostered.`);
    return {
      animalId: y.id, sex: y.sex || 'unknown', birthWeightKg: kg, stillborn: !!y.stillborn,
      fosterDamId: y.fosterDamId || null,
    };
  });
  return { young: withIds, litter, problems };
}

// A birth record's young: its litter when it has one, or (recorded before litters were kept)
// the young it added, read from the register.
function youngOf(record, animalOf) {
  if (Array.isArray(record.litter)) return record.litter;
  return (record.offspringIds || []).map((id) => {
    const a = animalOf(id) || {};
    return {
      animalId: id, sex: a.sex || 'unknown', birthWeightKg: null, stillborn: a.statusReason === 'Stillborn',
      fosterDamId: null,
    };
  });
}

// A dam's births, newest first, and what they add up to.
export function birthHistory(records, animalOf = () => null) {
  const births = records.filter((r) => r.type === 'birth' && !r.deleted)
    .sort((a, b) => (b.date || '').localeCompare(a.date || ''))
    .map((r) => {
      const young = youngOf(r, animalOf);
      const weights = young.map((y) => y.birthWeightKg).filter((kg) => kg > 0);
      // A litter counted on the dam has its counts instead of young.
      const counted = !young.length && r.bornAlive !== undefined;
      const n = (v) => Number(v) || 0;
      return {
        record: r, date: r.date, young,
        born: counted ? n(r.bornAlive) + n(r.bornDead) : young.length,
        stillborn: counted ? n(r.bornDead) : young.filter((y) => y.stillborn).length,
        fostered: counted ? n(r.fosteredOff) : young.filter((y) => y.fosterDamId).length,
        ease: r.ease || '', assistance: r.assistance || '',
        meanWeight: weights.length ? weights.reduce((s, kg) => s + kg, 0) / weights.length : null,
      };
    });
  const sum = (key) => births.reduce((s, b) => s + b[key], 0);
  const assisted = births.filter((b) => Number(b.ease) >= 2).length;
  return {
    births,
    totals: {
      births: births.length, born: sum('born'), stillborn: sum('stillborn'), alive: sum('born') - sum('stillborn'),
      fostered: sum('fostered'), assisted,
    },
  };
}
