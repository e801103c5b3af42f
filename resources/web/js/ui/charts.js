// Charts drawn with uPlot (vendor/uplot): an animal's weights over time and a group's spread of
// weights. A chart is made once its box is on the page, so that it takes the box's width.
// uPlot is loaded when a chart is first drawn: a chart that cannot be drawn leaves its text
// description (the box's label) and never stops the rest of the page.
import { h } from './dom.js';
import { dayNumber, formatDate, isoFromDayNumber } from '../rules/dates.js';

const DAY_SECONDS = 86400;
const HEIGHT = 220;
const ACCENT = '#2f6b4f';

let library = null;

// uPlot formats numbers for `navigator.language` when it loads; a process started in the C or
// POSIX locale gives "C", which Intl refuses, so the page then speaks British English.
function loadLibrary() {
  if (!library) {
    try {
      Intl.getCanonicalLocales(navigator.language);
    } catch {
      Object.defineProperty(navigator, 'language', { value: 'en-GB', configurable: true });
    }
    library = import('../../vendor/uplot/uPlot.esm.js').then((m) => m.default);
  }
  return library;
}

function whenShown(box, make) {
  const tryMake = (uPlot) => {
    if (!box.isConnected) { requestAnimationFrame(() => tryMake(uPlot)); return; }
    make(uPlot, Math.max(320, box.clientWidth || 600));
  };
  loadLibrary().then((uPlot) => requestAnimationFrame(() => tryMake(uPlot)))
    .catch(() => box.append(h('p.muted', box.getAttribute('aria-label'))));
}

// points: [{ date, kg }], oldest first.
export function weightChart(points, { label = 'Weight (kg)' } = {}) {
  const spoken = points.map((p) => `${formatDate(p.date)} ${p.kg} kg`).join(', ');
  const box = h('div.weight-chart', { role: 'img', 'aria-label': `${label}: ${spoken}` });
  const xs = points.map((p) => dayNumber(p.date) * DAY_SECONDS);
  const ys = points.map((p) => p.kg);
  whenShown(box, (uPlot, width) => new uPlot({
    width, height: HEIGHT,
    scales: { x: { time: true } },
    legend: { show: false },
    series: [{}, { label, stroke: ACCENT, width: 2, points: { size: 7, fill: ACCENT } }],
    // A date is wide: ticks far enough apart that no two dates overlap.
    axes: [{ space: 110,
      values: (u, ticks) => ticks.map((t) => formatDate(isoFromDayNumber(Math.round(t / DAY_SECONDS)))) },
      { label: 'kg' }],
  }, [xs, ys], box));
  return box;
}

// bands: [{ from, to, count }] from the weight rules.
export function distributionChart(bands) {
  const spoken = bands.map((b) => `${b.from}–${b.to} kg: ${b.count}`).join(', ');
  const box = h('div.weight-chart', { role: 'img', 'aria-label': `Animals by weight: ${spoken}` });
  const step = bands.length ? bands[0].to - bands[0].from : 1;
  whenShown(box, (uPlot, width) => new uPlot({
    width, height: HEIGHT,
    scales: { x: { time: false, range: (u, min, max) => [min - step / 2, max + step / 2] } },
    legend: { show: false },
    series: [{}, { label: 'Animals', fill: 'rgba(47,107,79,0.55)', stroke: ACCENT,
      paths: uPlot.paths.bars({ size: [0.9, Infinity] }), points: { show: false } }],
    axes: [{ label: 'kg' }, { label: 'animals' }],
  }, [bands.map((b) => b.from + step / 2), bands.map((b) => b.count)], box));
  return box;
}
