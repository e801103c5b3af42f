// Live weights and daily live-weight gain (DLWG). A weighing is a weight record that is neither
// deleted nor replaced by a correction; a weight typed at birth on a birth record counts as the
// first weighing. Gains are worked from the weighings, never stored.
import { daysBetween, isIsoDate } from './dates.js';

const isWeighing = (r) => r.type === 'weight' && !r.deleted && !r.supersededBy && isIsoDate(r.date) &&
  Number(r.weightKg) > 0;

// The animal's weighings, oldest first, one a day: of two on the same day the later-made counts.
export function weighings(records, birth = null) {
  const byDay = new Map();
  if (birth && isIsoDate(birth.date) && Number(birth.kg) > 0) {
    byDay.set(birth.date, { date: birth.date, kg: Number(birth.kg), id: birth.id || null, atBirth: true });
  }
  const weights = records.filter(isWeighing)
    .sort((a, b) => (a.createdAt || '').localeCompare(b.createdAt || ''));
  for (const r of weights) byDay.set(r.date, { date: r.date, kg: Number(r.weightKg), id: r.id });
  return [...byDay.values()].sort((a, b) => a.date.localeCompare(b.date));
}

const gainBetween = (a, b) => {
  const days = daysBetween(a.date, b.date);
  return { from: a.date, to: b.date, days, kgPerDay: days > 0 ? (b.kg - a.kg) / days : null };
};

// The gain from each weighing to the next.
export function gainsBetweenWeighings(list) {
  const gains = [];
  for (let i = 1; i < list.length; i++) gains.push({ ...gainBetween(list[i - 1], list[i]), kg: list[i].kg });
  return gains;
}

// The gain over a period: from the first weighing on or after `from` to the last on or before
// `to` (either end open when empty). Null when the period holds fewer than two weighings.
export function gainOver(list, { from = '', to = '' } = {}) {
  const inside = list.filter((w) => (!from || w.date >= from) && (!to || w.date <= to));
  if (inside.length < 2) return null;
  return gainBetween(inside[0], inside[inside.length - 1]);
}

// What the register shows: the last weight and the gain since the weighing before it.
export function weightSummary(list) {
  if (!list.length) return { last: null, lastDate: null, gain: null };
  const last = list[list.length - 1];
  const gain = list.length > 1 ? gainBetween(list[list.length - 2], last).kgPerDay : null;
  return { last: last.kg, lastDate: last.date, gain };
}

// A group's gain over a period: the mean of its animals' gains, weighted by nothing, with how
// many animals had two weighings in the period.
export function groupGain(lists, period) {
  const gains = lists.map((l) => gainOver(l, period)).filter((g) => g && g.kgPerDay !== null);
  if (!gains.length) return { animals: 0, kgPerDay: null, min: null, max: null };
  const values = gains.map((g) => g.kgPerDay);
  return {
    animals: gains.length,
    kgPerDay: values.reduce((s, v) => s + v, 0) / values.length,
    min: Math.min(...values),
    max: Math.max(...values),
  };
}

// Weights into bands of `width` kg for a group's distribution: [{ from, to, count }].
export function weightBands(weights, width = 0) {
  const kg = weights.filter((w) => Number.isFinite(w) && w > 0);
  if (!kg.length) return [];
  const low = Math.min(...kg);
  const high = Math.max(...kg);
  const step = width > 0 ? width : niceStep((high - low) / 8 || 1);
  const start = Math.floor(low / step) * step;
  const bands = [];
  for (let from = start; from <= high; from += step) bands.push({ from, to: from + step, count: 0 });
  for (const w of kg) bands[Math.min(bands.length - 1, Math.floor((w - start) / step))].count++;
  return bands;
}

function niceStep(raw) {
  const power = 10 ** Math.floor(Math.log10(raw));
  return [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
}

// Scale readings typed or pasted in order: numbers split by spaces, line ends, commas or
// semicolons; a comma followed by one or two digits is a decimal comma ("412,5"), while
// "412,415" is two readings.
export function parseScaleReadings(text) {
  const tokens = String(text || '').replace(/(\d),(\d{1,2})(?!\d)/g, "$1.$2").split(/[\s,;]+/).filter(Boolean);
  return tokens.map((t) => {
    const n = Number(t.replace(/kg$/i, ''));
    return Number.isFinite(n) && n > 0 ? n : null;
  });
}

// A group's weighing days, oldest first: { date, animals, kg } with the mean weight of the animals
// weighed that day (weights at birth left out), and `gain`, the gain a day since the day before.
export function groupWeighingDays(lists) {
  const byDay = weightsByDay(lists);
  const days = [...byDay.keys()].sort();
  return days.map((date, i) => {
    const kg = [...byDay.get(date).values()];
    return { date, animals: kg.length, kg: kg.reduce((s, v) => s + v, 0) / kg.length,
      gain: i ? gainBetweenDays(byDay, days[i - 1], date) : null };
  });
}

function weightsByDay(lists) {
  const byDay = new Map();
  lists.forEach((list, animal) => {
    for (const w of list.filter((x) => !x.atBirth)) {
      if (!byDay.has(w.date)) byDay.set(w.date, new Map());
      byDay.get(w.date).set(animal, w.kg);
    }
  });
  return byDay;
}

// The mean gain a day between two weighing days of the animals weighed on both, with how many.
export function gainBetweenWeighingDays(lists, from, to) {
  return gainBetweenDays(weightsByDay(lists), from, to);
}

function gainBetweenDays(byDay, from, to) {
  const days = isIsoDate(from) && isIsoDate(to) ? daysBetween(from, to) : 0;
  const first = byDay.get(from);
  const last = byDay.get(to);
  if (!(days > 0) || !first || !last) return { animals: 0, kgPerDay: null };
  const gains = [...last.entries()].filter(([a]) => first.has(a)).map(([a, kg]) => (kg - first.get(a)) / days);
  return { animals: gains.length, kgPerDay: gains.length ? gains.reduce((s, g) => s + g, 0) / gains.length : null };
}
