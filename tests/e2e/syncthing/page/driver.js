// Loaded after the app's own modules in the test's copy of the page. The app carries a shared
// farm on by itself (the shell names the folder and this computer); in the test's "edit" phase
// (phase.js, written by the test before each start) this computer makes its edits once the app
// has caught up with the folder, through the farm's own guarded change path, as the screens do.
// Both rename the first animal (a conflict); each changes things of its own that must both stay.
import { phase } from './phase.js';

const EDITS = {
  c_office000001: (farm, [first, second, third]) => [
    farm.saveAnimal({ id: first.id, name: 'Daisy of the office' }),
    farm.saveAnimal({ id: third.id, notes: 'Seen lame by the office' }),
    farm.addRecords({ type: 'weight', date: farm.today, weightKg: 412 }, [second.id]),
  ],
  c_kitchen00001: (farm, [first, , third, fourth]) => [
    farm.saveAnimal({ id: first.id, name: 'Daisy of the kitchen' }),
    farm.saveAnimal({ id: third.id, breed: 'Angus' }),
    farm.addRecords({ type: 'weight', date: farm.today, weightKg: 388 }, [fourth.id]),
  ],
};

async function appStarted() {
  for (;;) {
    if (window.__kvApp && window.__kvApp.sharedFarm) return window.__kvApp;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const app = await appStarted();
const link = app.sharedFarm;
await link.written();
if (phase === 'edit' && link.shared && EDITS[link.node]) {
  const animals = app.farm.doc.animals.filter((a) => a.status === 'active' && !a.enteredInError).slice(0, 4);
  const refused = EDITS[link.node](app.farm, animals).filter((result) => !result || result.ok === false);
  if (refused.length) document.title = `refused: ${JSON.stringify(refused)}`;
  await link.written();
}
