// Writes to standard output the printed medicine book of a farm with long entries, as the page
// builds it (its lists, columns and print document), for the print tests to put on paper.
import { Farm } from '../../../resources/web/js/core/farm.js';
import { forPrint, medicineBook, medicineBookPrint } from '../../../resources/web/js/core/lists.js';
import { printDocument, printTable } from '../../../resources/web/js/core/print_html.js';
import { createEmptyDocument } from '../../../resources/web/js/rules/schema.js';

const farm = new Farm(createEmptyDocument(''), { today: '2026-12-18', nowIso: () => '2026-12-18T09:00:00Z' });
farm.updateFarmDetails({ name: 'Cae Mawr Uchaf', holdingNumber: '51/234/0007', keeper: 'Ffion Lloyd' });
for (let i = 1; i <= 30; i++) {
  const checkDigit = ((123450 * 100000 + i) % 7) + 1;
  const cow = farm.saveAnimal({ officialTag: `UK 123450 ${checkDigit}${String(i).padStart(5, '0')}`,
    managementTag: String(1000 + i), name: 'Bramblewood Duchess', species: 'Cattle' }).animal;
  farm.addRecords({ type: 'treatment', date: '2026-11-28', lastDoseDate: '2026-12-02',
    medicine: 'Oxytetracycline 200 LA injection', batch: 'BX-2026-004471', dose: '22.5', doseUnit: 'ml/kg',
    route: 'Intramuscular', reason: 'Foul in the foot, hind left',
    givenBy: 'Ffion Lloyd (vet: Dafydd Rhys)', meatDays: 28, milkDays: 7 }, [cow.id]);
}
const book = medicineBookPrint(farm, medicineBook(farm));
process.stdout.write(printDocument({ title: 'Medicine book', farm: farm.doc.farm, printedOn: farm.today,
  body: printTable(forPrint(book.columns), book.rows) }));
