// A dam's births on her card: each birth with its young (stillborn, fostered, birth weights),
// how it went, and the totals of her breeding life.
import { h, linkButton } from './dom.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { assistanceLabel, birthHistory, easeLabel } from '../rules/births.js';
import { escapeHtml, printTable } from '../core/print_html.js';
import { forPrint } from '../core/lists.js';
import { kgText } from '../core/weight_lines.js';
import { birthOf } from '../core/farm_due.js';

const sexLetter = (sex) => ({ female: 'F', male: 'M' }[sex] || '?');

function youngText(farm, y) {
  const a = farm.animal(y.animalId);
  const bits = [a ? animalLabel(a) : 'young', sexLetter(y.sex)];
  if (y.birthWeightKg) bits.push(`${kgText(y.birthWeightKg)} kg`);
  if (y.stillborn) bits.push('stillborn');
  if (y.fosterDamId) bits.push(`fostered onto ${animalLabel(farm.animal(y.fosterDamId) || {})}`);
  return bits.join(' · ');
}

function totalsText(t) {
  return `${t.births} birth${t.births === 1 ? '' : 's'}, ${t.born} born, ${t.alive} alive at birth` +
    (t.stillborn ? `, ${t.stillborn} stillborn` : '') + (t.fostered ? `, ${t.fostered} fostered on` : '') +
    (t.assisted ? `; ${t.assisted} needed help` : '');
}

export function birthHistorySection(app, animal) {
  const farm = app.farm;
  const history = birthHistory(farm.recordsOf(animal.id), (id) => farm.animal(id));
  if (!history.births.length) return null;
  return h('section.births',
    h('h2', 'Birth history'),
    h('p', totalsText(history.totals)),
    h('table.plain.birth-history',
      h('thead', h('tr', ['Date', 'Born', 'Ease', 'Helped by', 'Young'].map((t) => h('th', t)))),
      h('tbody', history.births.map((b) => h('tr',
        h('td', formatDate(b.date)), h('td', String(b.born)), h('td', easeLabel(b.ease)),
        h('td', assistanceLabel(b.assistance)),
        h('td', b.young.map((y, i) => [i ? h('br') : null, youngLink(app, y)])))))));
}

// One of the young, leading to its card while it is in the register.
function youngLink(app, y) {
  const text = youngText(app.farm, y);
  if (!app.farm.animal(y.animalId)) return text;
  return linkButton(text, () => app.show('animal', { animalId: y.animalId }));
}

export function birthHistoryHtml(app, animal) {
  const farm = app.farm;
  const history = birthHistory(farm.recordsOf(animal.id), (id) => farm.animal(id));
  if (!history.births.length) return '';
  return `<h2>Birth history</h2><p>${escapeHtml(totalsText(history.totals))}</p>${printTable(forPrint([
    { title: 'Date', print: true, nowrap: true, date: true, value: (b) => b.date },
    { title: 'Born', print: true, value: (b) => b.born },
    { title: 'Ease', print: true, value: (b) => easeLabel(b.ease) },
    { title: 'Helped by', print: true, value: (b) => assistanceLabel(b.assistance) },
    { title: 'Young', print: true, value: (b) => b.young.map((y) => youngText(farm, y)).join('; ') },
  ]), history.births)}`;
}

// How a young came into the world, for its own card: birth weight, ease, fostered or stillborn.
export function birthNote(app, animal) {
  const birth = birthOf(app.farm, animal);
  if (!birth) return '';
  const { record, young } = birth;
  const bits = [];
  if (young.birthWeightKg) bits.push(`${kgText(young.birthWeightKg)} kg at birth`);
  if (record.ease) bits.push(easeLabel(record.ease).toLowerCase());
  if (record.litter.length > 1) bits.push(`one of ${record.litter.length}`);
  if (young.stillborn) bits.push('stillborn');
  if (young.fosterDamId) bits.push(`fostered onto ${animalLabel(app.farm.animal(young.fosterDamId) || {})}`);
  return bits.join(', ');
}
