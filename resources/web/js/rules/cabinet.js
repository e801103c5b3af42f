// The medicine cabinet: what was bought (each purchase is one batch with its expiry) and what is
// left of it. Stock is never stored: it is the purchase's quantity less the doses of the
// treatments that name the purchase, so a corrected or deleted treatment corrects the stock.
import { addDays, daysBetween, formatDate, isIsoDate } from './dates.js';
import { TREATMENT_TYPES } from './withdrawal.js';
import { isEnteredInError } from './schema.js';

export const EXPIRY_WARNING_DAYS = 30;

export function livePurchases(doc) {
  return (doc.purchases || []).filter((p) => !p.deleted);
}

function amount(value) {
  const n = typeof value === 'string' ? Number(value.trim().replace(',', '.')) : value;
  return typeof n === 'number' && Number.isFinite(n) && n >= 0 ? n : null;
}

const sameUnit = (a, b) => String(a || '').trim().toLowerCase() === String(b || '').trim().toLowerCase();

// What one treatment took from its batch, in the batch's unit, or null when that cannot be
// known: no dose written, or a dose in another unit (ml/kg against a bottle counted in ml).
export function quantityTaken(record, purchase) {
  const dose = amount(record.dose);
  if (dose === null) return null;
  if (record.doseUnit && !sameUnit(record.doseUnit, purchase.unit)) return null;
  const count = amount(record.doseCount);
  return dose * (count && count > 0 ? count : 1) * headDosed(record);
}

// A batch dosed per head takes a dose for each head treated; one dosed in feed or water, the
// dose written once.
const headDosed = (record) => (record.batchId && record.dosePer !== 'batch' ? amount(record.count) || 0 : 1);

// The treatments that may take from the cabinet: the animals' and those of batches not entered
// in error, as two lists (the farm's records are not copied into one for it).
function cabinetTreatments(doc) {
  const batches = new Set((doc.batches || []).filter((b) => !isEnteredInError(b)).map((b) => b.id));
  return [doc.records, (doc.batchRecords || []).filter((r) => batches.has(r.batchId))];
}

const usesBatch = (r) => TREATMENT_TYPES.has(r.type) && !r.deleted && r.purchaseId;

// Every live purchase with { used, remaining, uncounted, treated }. A treatment of an animal
// entered in error was never given, so it takes nothing from the stock and is not counted.
export function cabinetStock(doc, { except = null } = {}) {
  const stock = new Map();
  for (const p of livePurchases(doc)) {
    stock.set(p.id, { purchase: p, quantity: amount(p.quantity) ?? 0, used: 0, uncounted: 0, treated: 0 });
  }
  // A cabinet with nothing in it takes from no treatment: the farm's records are not read.
  if (!stock.size) return stock;
  const wrong = new Set((doc.animals || []).filter(isEnteredInError).map((a) => a.id));
  for (const list of cabinetTreatments(doc)) {
    for (const r of list) {
      if (!usesBatch(r) || r.id === except || wrong.has(r.animalId)) continue;
      const line = stock.get(r.purchaseId);
      if (!line) continue;
      const taken = quantityTaken(r, line.purchase);
      line.treated += 1;
      if (taken === null) line.uncounted += 1;
      else line.used += taken;
    }
  }
  for (const line of stock.values()) line.remaining = roundQuantity(line.quantity - line.used);
  return stock;
}

// Sums of decimal doses (0.1 + 0.2) are shown as the farmer wrote them, not as binary fractions.
export function roundQuantity(n) {
  return Math.round(n * 1000) / 1000;
}

export function batchState(line, today) {
  const expiry = line.purchase.expiry;
  if (isIsoDate(expiry) && expiry < today) return 'expired';
  if (line.remaining <= 0) return 'used up';
  if (isIsoDate(expiry) && daysBetween(today, expiry) <= EXPIRY_WARNING_DAYS) return 'expires soon';
  return 'in stock';
}

// The cabinet as a list: medicine by name, then the batch that expires first.
export function cabinetLines(doc, today) {
  return [...cabinetStock(doc).values()]
    .map((line) => ({ ...line, state: batchState(line, today) }))
    .sort((a, b) => (a.purchase.medicine || '').localeCompare(b.purchase.medicine || '') ||
      (a.purchase.expiry || '9999').localeCompare(b.purchase.expiry || '9999'));
}

// Batches still holding stock whose expiry is past or within `withinDays` of `today`, soonest
// first: what the farmer should use up or throw out. The day's list of things due reads this.
export function expiringBatches(doc, today, { withinDays = EXPIRY_WARNING_DAYS } = {}) {
  const limit = addDays(today, withinDays);
  return [...cabinetStock(doc).values()]
    .filter((line) => line.remaining > 0 && isIsoDate(line.purchase.expiry) && line.purchase.expiry <= limit)
    .map((line) => ({
      purchaseId: line.purchase.id, medicine: line.purchase.medicine, batch: line.purchase.batch,
      expiry: line.purchase.expiry, remaining: line.remaining, unit: line.purchase.unit,
      daysLeft: daysBetween(today, line.purchase.expiry), expired: line.purchase.expiry < today,
    }))
    .sort((a, b) => a.expiry.localeCompare(b.expiry));
}

// The batches a treatment with `medicineId` can be given from: those with stock left (an expired
// one too, since recording from it asks first), plus the one already chosen, which an edit keeps.
export function batchesFor(doc, medicineId, { keep = null } = {}) {
  return [...cabinetStock(doc).values()]
    .filter((line) => line.purchase.id === keep || (line.purchase.medicineId === medicineId && line.remaining > 0))
    .sort((a, b) => (a.purchase.expiry || '9999').localeCompare(b.purchase.expiry || '9999'));
}

// What to ask the farmer before recording `fields` for `animalCount` animals from a batch: an
// expired batch, or more taken than the cabinet holds. `editing` is the record being changed.
export function batchWarnings(doc, fields, animalCount, { editing = null } = {}) {
  if (!fields.purchaseId) return [];
  const line = cabinetStock(doc, { except: editing }).get(fields.purchaseId);
  if (!line) return [];
  const p = line.purchase;
  const warnings = [];
  if (isIsoDate(p.expiry) && isIsoDate(fields.date) && p.expiry < fields.date) {
    warnings.push(`Batch ${p.batch} of ${p.medicine} expired on ${formatDate(p.expiry)}.`);
  }
  const each = quantityTaken(fields, p);
  if (each !== null) {
    const left = roundQuantity(line.remaining - each * animalCount);
    const taken = roundQuantity(each * animalCount);
    if (left < 0) {
      warnings.push(`Batch ${p.batch} holds ${line.remaining} ${p.unit}; this takes ${taken} ${p.unit}, ` +
        `${-left} ${p.unit} more than is left.`);
    }
  }
  return warnings;
}

const trimmed = (value) => String(value || '').trim();

function purchaseErrors(input, quantity, price) {
  const errors = [];
  if (!trimmed(input.medicine)) errors.push('Choose the medicine.');
  if (!trimmed(input.batch)) errors.push('Give the batch number printed on the pack.');
  if (!isIsoDate(input.expiry)) errors.push('Give the expiry date printed on the pack.');
  if (!isIsoDate(input.date)) errors.push('Give the date it was bought.');
  if (quantity === null || quantity <= 0) errors.push('Give the quantity bought (a number above 0).');
  if (!trimmed(input.unit)) errors.push('Give the unit of the quantity (ml, doses, tablets…).');
  if (price && amount(price) === null) errors.push('The price is not a number.');
  return errors;
}

// The purchase's fields as the cabinet keeps them; returns { errors, fields }.
export function readPurchase(input) {
  const quantity = amount(input.quantity);
  const price = String(input.price ?? '').trim();
  return {
    errors: purchaseErrors(input, quantity, price),
    fields: {
      medicineId: input.medicineId || null, medicine: trimmed(input.medicine),
      supplier: trimmed(input.supplier), batch: trimmed(input.batch),
      expiry: input.expiry, quantity, unit: trimmed(input.unit), date: input.date, price,
      notes: trimmed(input.notes),
    },
  };
}
