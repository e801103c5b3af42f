// "Milk at a milking": for a chosen milking (the next one by default), the animals in milk whose
// milk must be kept out of the tank and until when, and those whose milk may go in; printable.
import { DateField } from './date_field.js';
import { h, field, select } from './dom.js';
import { tankerList } from '../rules/tanker.js';
import { milkIsSold } from '../rules/milk_sold.js';
import { isNeverForFood } from '../rules/food_chain.js';
import { isOnRegister } from '../rules/schema.js';
import { animalLabel } from '../rules/tags.js';
import { escapeHtml } from '../core/print_html.js';
import { formatDate, isIsoDate, isoFromDayNumber } from '../rules/dates.js';
import { firstMilkingAtOrAfter, milkingName, milkingText, stampOf } from '../rules/milkings.js';
import { milkClearWhen, statusMilkClear } from '../rules/withdrawal_words.js';

// Animals in milk: females on the register of a species whose milk is sold, that have given birth.
function animalsInMilk(farm) {
  const mothers = new Set(farm.doc.records.filter((r) => r.type === 'birth' && !r.deleted).map((r) => r.animalId));
  return farm.doc.animals.filter((a) => isOnRegister(a) && a.sex === 'female' && mothers.has(a.id)
    && milkIsSold(farm.doc.settings, a.species) && !isNeverForFood(a));
}

// The next milking from now, on the farm's day.
function nextMilkingNow(farm, minutes) {
  const now = new Date();
  return firstMilkingAtOrAfter(stampOf(farm.today, now.getHours() * 60 + now.getMinutes()), minutes);
}

function listAt(farm, milking) {
  const minutes = farm.milkingMinutes();
  return tankerList(animalsInMilk(farm), (id) => farm.recordsByAnimal.get(id) || [], milking, minutes);
}

// A cow kept out leads to her card, where the vet's word on milk not for people is recorded.
const cardLink = (app, animal) => h('button.link', { type: 'button',
  onclick: () => app.show('animal', { animalId: animal.id }) }, animalLabel(animal));

const untilWords = (farm, status) => milkClearWhen(statusMilkClear(status, farm.milkingMinutes().length), formatDate);

export function tankerView(app, el) {
  const farm = app.farm;
  const minutes = farm.milkingMinutes();
  let milking = nextMilkingNow(farm, minutes);
  // The day as every other date of the app is typed and shown: the farmer's way, with its year.
  const day = new DateField({ name: 'tankerDay', value: isoFromDayNumber(milking.day), label: 'Day of the milking',
    today: farm.today, onChange: () => draw() });
  const which = select(minutes.map((m, i) => [String(i), milkingName(i, minutes.length) || 'Milking']),
    String(milking.index), { name: 'tankerMilking', 'aria-label': 'Which milking' });
  const body = h('div.tanker-list');
  const draw = () => {
    if (!isIsoDate(day.iso)) return;
    milking = firstMilkingAtOrAfter(stampOf(day.iso, minutes[Number(which.value)]), minutes);
    const list = listAt(farm, milking);
    body.replaceChildren(
      h('h2', `Keep out of the tank at ${milkingText(milking, minutes.length, formatDate)}: ${list.out.length}`),
      list.out.length ? h('table.plain.tanker-out', h('thead', h('tr', h('th', 'Animal'), h('th', 'Milk clear from'),
        h('th', 'Because of'))), h('tbody', list.out.map(({ animal, status }) => h('tr', h('td', cardLink(app, animal)),
        h('td', untilWords(farm, status)), h('td', (status.milkCause || {}).medicine || '')))))
        : h('p.empty', 'No animal in milk is withheld.'),
      h('h2', `May go in the tank: ${list.in.length}`),
      h('ul.tanker-in', list.in.map((a) => h('li', animalLabel(a)))));
  };
  which.addEventListener('change', draw);
  el.append(h('div.toolbar', h('h1', 'Milk at a milking'),
    h('div.actions', h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
  h('div.row', day.labelled('Day'), field('Milking', which)), body);
  draw();
  return { printDocument: () => printTanker(app, milking) };
}

function printTanker(app, milking) {
  const farm = app.farm;
  const list = listAt(farm, milking);
  const out = list.out.map(({ animal, status }) => `<tr><td>${escapeHtml(animalLabel(animal))}</td>` +
    `<td>${escapeHtml(untilWords(farm, status))}</td>` +
    `<td>${escapeHtml((status.milkCause || {}).medicine || '')}</td></tr>`);
  const fit = list.in.map((a) => `<li>${escapeHtml(animalLabel(a))}</li>`).join('');
  const body = `<h2>Keep out of the tank (${list.out.length})</h2>\n<table><thead><tr><th>Animal</th>` +
    `<th>Milk clear from</th><th>Because of</th></tr></thead><tbody>${out.join('')}</tbody></table>\n` +
    `<h2>May go in the tank (${list.in.length})</h2>\n<ul>${fit}</ul>`;
  return app.printHtml('Milk at a milking', body, milkingText(milking, farm.milkingMinutes().length, formatDate));
}
